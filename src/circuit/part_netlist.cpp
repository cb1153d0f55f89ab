/*
 * Reduces a circuit to its parts, their pins' nets and the net names, and compares two such
 * netlists without regard to net numbering. compareNetlists pairs parts by upper-cased reference,
 * reports parts and pins found on one side only, and, through a forward and a backward map from
 * net to net, reports pins whose nets pair differently. Each difference clears equal, but only the
 * first kMaxDifferences lines are kept.
 */
#include "circuit/part_netlist.h"

#include <map>
#include <utility>

#include "base/fields.h"
#include "base/windows1252.h"

namespace ombrex {
namespace {

// The parts by reference; a reference used twice is told apart by its place among its twins.
std::map<std::string, std::size_t> byReference(const PartNetlist& netlist) {
  std::map<std::string, std::size_t> out;
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < netlist.parts.size(); ++i) {
    std::string key = upperAscii(netlist.parts[i].reference);
    // Example: references "R1", "r1", "R1" give keys "R1", "R1#2" and "R1#3", so twins pair by
    // their place in drawing order.
    if (const int twins = seen[key]++; twins > 0) key += "#" + std::to_string(twins + 1);
    out.emplace(std::move(key), i);
  }
  return out;
}

std::string partText(const NetlistPart& part) {
  return (part.reference.empty() ? std::string("?") : part.reference) + " (" + part.symbol + ")";
}

const PartPin* pinNamed(const NetlistPart& part, std::string_view name) {
  for (const PartPin& pin : part.pins) {
    if (pin.name == name) return &pin;
  }
  return nullptr;
}

}  // namespace

PartNetlist partNetlist(const Circuit& circuit) {
  PartNetlist out;
  for (const CircuitPart& part : circuit.parts) {
    // Only parts in the Part role are kept, in drawing order; every net keeps its index and name,
    // empty ones included.
    if (part.role != SymbolRole::Part) continue;
    NetlistPart& written = out.parts.emplace_back();
    written.reference = windows1252ToUtf8(part.reference);
    written.symbol = windows1252ToUtf8(part.symbolName);
    for (const CircuitPin& pin : part.pins) written.pins.push_back({pin.name, pin.net});
  }
  for (const CircuitNet& net : circuit.nets) out.netNames.push_back(windows1252ToUtf8(net.name));
  return out;
}

NetlistComparison compareNetlists(const PartNetlist& first, const PartNetlist& second,
                                  std::string_view firstName, std::string_view secondName) {
  NetlistComparison out;
  const std::string one(firstName), two(secondName);
  auto differ = [&out](std::string line) {
    out.equal = false;
    if (out.differences.size() < NetlistComparison::kMaxDifferences) {
      out.differences.push_back(std::move(line));
    }
  };
  const auto firstParts = byReference(first);
  const auto secondParts = byReference(second);
  // Map order makes these messages come in upper-cased reference order.
  for (const auto& [key, index] : firstParts) {
    if (!secondParts.count(key)) differ("part " + partText(first.parts[index]) + " only in " + one);
  }
  for (const auto& [key, index] : secondParts) {
    if (!firstParts.count(key)) differ("part " + partText(second.parts[index]) + " only in " + two);
  }
  // Each net of one netlist must stand for exactly one net of the other: the first pin that
  // pairs two nets is kept to name in a message.
  std::map<int, std::pair<int, std::string>> forward, backward;
  // Pins on no net get distinct negative ids, so two of them never count as joined.
  int loneFirst = -2, loneSecond = -2;
  for (const auto& [key, index] : firstParts) {
    const auto match = secondParts.find(key);
    if (match == secondParts.end()) continue;
    const NetlistPart& a = first.parts[index];
    const NetlistPart& b = second.parts[match->second];
    for (const PartPin& pin : b.pins) {
      // A pin only in the second part is named with the first part's reference spelling.
      if (!pinNamed(a, pin.name)) differ("pin " + a.reference + "." + pin.name + " only in " + two);
    }
    for (const PartPin& pin : a.pins) {
      const std::string where = a.reference + "." + pin.name;
      const PartPin* other = pinNamed(b, pin.name);
      if (!other) {
        differ("pin " + where + " only in " + one);
        continue;
      }
      const int netA = pin.net >= 0 ? pin.net : loneFirst--;
      const int netB = other->net >= 0 ? other->net : loneSecond--;
      // try_emplace keeps the first pairing and the pin that made it. Example: R1.1 and R2.1 on
      // net 3 in the first, on nets 5 and 7 in the second: R1.1 pairs 3 with 5, then R2.1 finds 3
      // paired with 5, not 7, and is reported.
      const auto [ab, newAb] = forward.try_emplace(netA, netB, where);
      const auto [ba, newBa] = backward.try_emplace(netB, netA, where);
      if (!newAb && ab->second.first != netB) {
        differ(where + " and " + ab->second.second + " share a net in " + one + ", not in " + two);
      } else if (!newBa && ba->second.first != netA) {
        differ(where + " and " + ba->second.second + " share a net in " + two + ", not in " + one);
      }
    }
  }
  return out;
}

}  // namespace ombrex
