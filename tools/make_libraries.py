#!/usr/bin/env python3
"""Writes the shipped symbol libraries data/component1.ini (German names),
data/component2.ini (English names) and data/component3.ini (French names, FRENCH below) from
the pictures below. The three hold the same pictures and pick points in the same order.

Each symbol is drawn as six rows holding its four orientation blocks side by side, each block
exactly 9 characters between "@" marks: orientation 1, then turned 90, 180 and 270 degrees
clockwise. A space is an empty cell (written as a NUL byte). Drawing conventions:

- two-terminal parts stand upright in orientation 1 (first pin at the top, as LTspice draws
  them at R0); vertical terminals sit in column 4 at rows 0 and 5, horizontal terminals in
  row 2 at columns 0 and 8 with two-character leads ("--") so the MagLine table sees a wire
  end whether the user clicks on the lead or next to it;
- characters that must turn round in a mirrored block are drawn with ( ) / \\ < >;
- no brackets, braces or multi-letter words: the mirror would scramble them.

Pick points serve the LTspice import: they are the offset of LTspice's symbol origin inside
the block. For a part LTspice has (LTSPICE_PINS below) they are tuned so that the block's
terminals land where LTspice's pins are, which is where the imported wires end: for each
orientation, plain and mirrored, the generator tries every pick point the file can hold (-9 to
+9) and takes the one that joins the most pins to their wires, LTspice's first pin first, with
the smallest gaps and overlaps. A block is far smaller than LTspice's drawing (a resistor's pins
are 20 rows apart), so usually one pin joins and the others stop short of their wires. For
any other symbol the pick point is the cell of its first pin; the import places a mirrored
block 9 columns further left and subtracts mx, so its mirrored partner is mx = -(x + 1),
my = y.

Usage: make_libraries.py            write the three libraries
       make_libraries.py --preview  print every symbol in its four orientations, plain and
                                    mirrored, with the pick point marked
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
COLUMNS, ROWS = 9, 6
MIRROR = {"(": ")", ")": "(", "/": "\\", "\\": "/", "<": ">", ">": "<"}

SYMBOLS = []


def symbol(english, german, pins, art):
    """pins: "x,y x,y x,y x,y", the first pin's cell in orientations 1 to 4."""
    SYMBOLS.append((english, german, pins, art))


# ---------------------------------------------------------------------------------------------
# Passive parts. The resistor comes first: the LTspice import takes the first name that
# contains "res", and the capacitor must come before every other name holding "cap".

symbol("Resistor (res)", "Widerstand (res)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @  .---.  @   .-.   @  .---.  @
@   | |   @--|   |--@   | |   @--|   |--@
@   | |   @  '---'  @   | |   @  '---'  @
@   '-'   @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Potentiometer", "Potentiometer", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @    |    @
@   .-.   @  .---.  @   .-.   @  .-v-.  @
@   | |<--@--|   |--@-->| |   @--|   |--@
@   | |   @  '-^-'  @   | |   @  '---'  @
@   '-'   @    |    @   '-'   @         @
@    |    @    |    @    |    @         @
""")

symbol("Variable resistor", "Ver\xe4nderbarer Widerstand", "4,0 8,2 4,5 0,2", r"""
@    | /  @      /  @    | /  @      /  @
@   .-/   @  .--/.  @   .-/   @  .--/.  @
@   |/|   @--| / |--@   |/|   @--| / |--@
@   / |   @  '/--'  @   / |   @  '/--'  @
@  /'-'   @  /      @  /'-'   @  /      @
@    |    @         @    |    @         @
""")

symbol("Capacitor (cap)", "Kondensator (cap)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@    |    @   | |   @    |    @   | |   @
@  -----  @---| |---@  -----  @---| |---@
@  -----  @   | |   @  -----  @   | |   @
@    |    @         @    |    @         @
@    |    @         @    |    @         @
""")

symbol("Polarized capacitor (polcap)", "Elko, gepolt (polcap)", "4,0 8,2 4,5 0,2", r"""
@    |    @       + @    |    @ +       @
@    |  + @   ) |   @    |    @   | (   @
@  -----  @---) |---@  .---.  @---| (---@
@  '---'  @   ) |   @  -----  @   | (   @
@    |    @         @    |  + @         @
@    |    @         @    |    @         @
""")

symbol("Variable capacitor", "Drehkondensator", "4,0 8,2 4,5 0,2", r"""
@    |   /@      /  @    |   /@      /  @
@    |  / @   | /   @    |  / @   | /   @
@  ----/  @---|/|---@  ----/  @---|/|---@
@  ---/-  @   / |   @  ---/-  @   / |   @
@    |    @  /      @    |    @  /      @
@    |    @         @    |    @         @
""")

symbol("Inductor (ind)", "Spule (ind)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@    )    @         @    (    @         @
@    )    @--UUUUU--@    (    @--nnnnn--@
@    )    @         @    (    @         @
@    )    @         @    (    @         @
@    |    @         @    |    @         @
""")

symbol("Transformer", "Transformator", "2,0 8,1 6,5 0,3", r"""
@  |   |  @         @  |   |  @         @
@  ) | (  @--UUUUU--@  ) | (  @--UUUUU--@
@  ) | (  @  -----  @  ) | (  @  -----  @
@  ) | (  @--nnnnn--@  ) | (  @--nnnnn--@
@  ) | (  @         @  ) | (  @         @
@  |   |  @         @  |   |  @         @
""")

# ---------------------------------------------------------------------------------------------
# Diodes: orientation 1 has the anode at the top, so the arrow points down. The plain diode
# comes before every other name holding "diode".

symbol("Diode (diode)", "Diode (diode)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   | /|  @    |    @  |\ |   @
@   \ /   @---|< |--@   ---   @--| >|---@
@   ---   @   | \|  @   / \   @  |/ |   @
@    |    @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Zener diode (zener)", "Z-Diode (zener)", "4,0 8,2 4,5 0,2", r"""
@    |    @  _      @    |    @      _  @
@   .-.   @   | /|  @    |    @  |\ |   @
@   \ /   @---|< |--@  .---'  @--| >|---@
@  .---'  @   |_\|  @   / \   @  |/_|   @
@    |    @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Schottky diode (schottky)", "Schottky-Diode (schottky)", "4,0 8,2 4,5 0,2", r"""
@    |    @  ___    @    |    @    ___  @
@   .-.   @   | /|  @    |    @  |\ |   @
@   \ /   @---|< |--@  |---|  @--| >|---@
@  |---|  @   | \|  @   / \   @  |/ |   @
@    |    @  ---    @   '-'   @    ---  @
@    |    @         @    |    @         @
""")

symbol("Light-emitting diode (LED)", "Leuchtdiode (LED)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @    ^ ^  @
@   .-.   @   | /|  @    |    @  |\ |   @
@   \ / ->@---|< |--@<- ---   @--| >|---@
@   --- ->@   | \|  @<- / \   @  |/ |   @
@    |    @    v v  @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Photodiode", "Fotodiode", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @    v v  @
@   .-.   @   | /|  @    |    @  |\ |   @
@   \ / <-@---|< |--@-> ---   @--| >|---@
@   --- <-@   | \|  @-> / \   @  |/ |   @
@    |    @    ^ ^  @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Thyristor (SCR)", "Thyristor", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @      /  @
@   .-.   @   | /|  @--\ |    @  |\ |   @
@   \ /   @---|< |--@   ---   @--| >|---@
@   ---   @   | \|  @   / \   @  |/ |   @
@    | \--@  /      @   '-'   @         @
@    |    @ |       @    |    @         @
""")

# ---------------------------------------------------------------------------------------------
# Transistors, drawn as LTspice draws them at R0: collector or drain at the top, base or gate
# on the left, emitter or source at the bottom. In every orientation the NPN's emitter arrow
# leaves the base bar and the PNP's points into it, or the import's PNPs read as NPNs.

symbol("NPN transistor (npn)", "NPN-Transistor (npn)", "4,0 8,2 4,5 0,2", r"""
@    |    @    |    @    |    @         @
@  |/     @  __|__  @     <|  @         @
@--|      @--v   \--@      |--@--\   ^--@
@  |>     @         @     /|  @  -----  @
@    |    @         @    |    @    |    @
@    |    @         @    |    @    |    @
""")

symbol("PNP transistor (pnp)", "PNP-Transistor (pnp)", "4,0 8,2 4,5 0,2", r"""
@    |    @    |    @    |    @         @
@  |/     @  __|__  @     >|  @         @
@--|      @--^   \--@      |--@--\   v--@
@  |<     @         @     /|  @  -----  @
@    |    @         @    |    @    |    @
@    |    @         @    |    @    |    @
""")

symbol("N-MOSFET (nmos)", "N-MOSFET (nmos)", "5,0 8,3 3,5 0,2", r"""
@     |   @    |    @   |     @         @
@  ||-'   @  =====  @   +-||  @         @
@--||<.   @  | ^ |  @   '>||--@--. .-+--@
@  ||-+   @--+-' '--@   .-||  @  | v |  @
@     |   @         @   |     @  =====  @
@     |   @         @   |     @    |    @
""")

symbol("P-MOSFET (pmos)", "P-MOSFET (pmos)", "5,0 8,3 3,5 0,2", r"""
@     |   @    |    @   |     @         @
@  ||-'   @  =====  @   +-||  @         @
@--||>.   @  | v |  @   '<||--@--. .-+--@
@  ||-+   @--+-' '--@   .-||  @  | ^ |  @
@     |   @         @   |     @  =====  @
@     |   @         @   |     @    |    @
""")

symbol("N-JFET (njf)", "N-JFET (njf)", "5,0 8,3 3,5 0,2", r"""
@     |   @    |    @   |     @         @
@   |-'   @    v    @   '-|   @         @
@-->|     @  -----  @     |<--@--.   .--@
@   |-.   @--'   '--@   .-|   @  -----  @
@     |   @         @   |     @    ^    @
@     |   @         @   |     @    |    @
""")

symbol("P-JFET (pjf)", "P-JFET (pjf)", "5,0 8,3 3,5 0,2", r"""
@     |   @    |    @   |     @         @
@   |-'   @    ^    @   '-|   @         @
@--<|     @  -----  @     |>--@--.   .--@
@   |-.   @--'   '--@   .-|   @  -----  @
@     |   @         @   |     @    v    @
@     |   @         @   |     @    |    @
""")

# ---------------------------------------------------------------------------------------------
# Amplifiers: inputs on the left (inverting input on top, as LTspice's opamp), output on the
# terminal row 2.

symbol("Op-amp (opamp)", "Operationsverst\xe4rker (opamp)", "0,1 6,0 8,3 2,5", r"""
@   |\    @  |   |  @    /|   @    |    @
@---|-\   @ ------- @   /+|---@    ^    @
@   |  >--@  \+ -/  @--<  |   @   / \   @
@---|+/   @   \ /   @   \-|---@  /- +\  @
@   |/    @    V    @    \|   @ ------- @
@         @    |    @         @  |   |  @
""")

symbol("Schmitt trigger", "Schmitt-Trigger", "0,2 4,0 8,2 4,5", r"""
@  |\     @    |    @     /|  @    |    @
@  | \    @ ------- @    / |  @    o    @
@--|S >o--@  \ S /  @--o< S|--@   / \   @
@  | /    @   \ /   @    \ |  @  / S \  @
@  |/     @    o    @     \|  @ ------- @
@         @    |    @         @    |    @
""")

# ---------------------------------------------------------------------------------------------
# Sources: the positive terminal at the top in orientation 1. The DC voltage source comes
# before the AC one, whose name also holds "voltage".

symbol("Voltage source (voltage)", "Spannungsquelle (voltage)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   .-.   @   .-.   @   .-.   @
@  / + \  @--(- +)--@  / - \  @--(+ -)--@
@  \ - /  @   '-'   @  \ + /  @   '-'   @
@   '-'   @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("AC voltage source", "Wechselspannungsquelle", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   .-.   @   .-.   @   .-.   @
@  / ~ \  @--( ~ )--@  / ~ \  @--( ~ )--@
@  \   /  @   '-'   @  \   /  @   '-'   @
@   '-'   @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Current source (current)", "Stromquelle (current)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   .-.   @   .-.   @   .-.   @
@  / | \  @--(<--)--@  / ^ \  @--(-->)--@
@  \ V /  @   '-'   @  \ | /  @   '-'   @
@   '-'   @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Battery", "Batterie", "4,0 8,2 4,5 0,2", r"""
@    | +  @       + @    |    @ +       @
@  -----  @   |  |  @   ---   @  |  |   @
@   ---   @--||-||--@  -----  @--||-||--@
@  -----  @   |  |  @   ---   @  |  |   @
@   ---   @         @  -----  @         @
@    |    @         @    | +  @         @
""")

# ---------------------------------------------------------------------------------------------
# Ground and supply: one terminal.

symbol("Ground", "Masse", "4,0 8,2 4,5 0,2", r"""
@    |    @    |    @         @    |    @
@    |    @   ||    @    -    @    ||   @
@  -----  @  |||----@   ---   @----|||  @
@   ---   @   ||    @  -----  @    ||   @
@    -    @    |    @    |    @    |    @
@         @         @    |    @         @
""")

symbol("Chassis ground", "Geh\xe4usemasse", "4,0 8,2 4,5 0,2", r"""
@    |    @   \|    @         @    |\   @
@    |    @    |    @         @    |    @
@  -----  @   \|----@  / / /  @----|\   @
@  / / /  @    |    @  -----  @    |    @
@         @   \|    @    |    @    |\   @
@         @         @    |    @         @
""")

symbol("Supply rail", "Versorgungsspannung", "4,5 0,2 4,0 8,2", r"""
@         @         @    |    @         @
@    +    @      |  @    |    @  |      @
@  -----  @------|+ @    |    @ +|------@
@    |    @      |  @  -----  @  |      @
@    |    @         @    +    @         @
@    |    @         @         @         @
""")

# ---------------------------------------------------------------------------------------------
# Switches and other parts. "Switch" comes before the other names holding "switch" ("sw").

symbol("Switch (sw)", "Schalter (sw)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@    o    @    /    @    o    @    \    @
@  \      @--o/  o--@     \   @--o  \o--@
@   \     @         @      \  @         @
@    o    @         @    o    @         @
@    |    @         @    |    @         @
""")

symbol("Push button", "Taster", "4,0 8,2 4,5 0,2", r"""
@    |    @    |    @    |    @         @
@   |o    @  __|__  @    o|   @         @
@---|     @--o   o--@     |---@--o   o--@
@   |     @         @     |   @  --|--  @
@   |o    @         @    o|   @    |    @
@    |    @         @    |    @    |    @
""")

symbol("Changeover switch", "Umschalter", "0,2 4,0 8,2 4,5", r"""
@         @    |    @         @  |   |  @
@    / o--@    o    @--o \    @  o   o  @
@--o/     @     \   @     \o--@  \      @
@      o--@      \  @--o      @   \     @
@         @  o   o  @         @    o    @
@         @  |   |  @         @    |    @
""")

symbol("Relay coil", "Relaisspule", "4,0 8,2 4,5 0,2", r"""
@    |    @   .-.   @    |    @   .-.   @
@ .-----. @   | |   @ .-----. @   | |   @
@ |    /| @---|/|---@ |    /| @---|/|---@
@ |   / | @   | |   @ |   / | @   | |   @
@ '-----' @   '-'   @ '-----' @   '-'   @
@    |    @         @    |    @         @
""")

symbol("Lamp", "Gl\xfchlampe", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   .-.   @    |    @   .-.   @
@   (X)   @---(X)---@   .-.   @---(X)---@
@   '-'   @   '-'   @   (X)   @   '-'   @
@    |    @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Fuse", "Sicherung", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @  .---.  @   .-.   @  .---.  @
@   |||   @--|---|--@   |||   @--|---|--@
@   |||   @  '---'  @   |||   @  '---'  @
@   '-'   @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Crystal", "Quarz", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@  -----  @  |.-.|  @  -----  @  |.-.|  @
@   .-.   @--|| ||--@   .-.   @--|| ||--@
@   '-'   @  |'-'|  @   '-'   @  |'-'|  @
@  -----  @         @  -----  @         @
@    |    @         @    |    @         @
""")

symbol("Motor", "Motor", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   .-.   @    |    @   .-.   @
@   (M)   @---(M)---@   .-.   @---(M)---@
@   '-'   @   '-'   @   (M)   @   '-'   @
@    |    @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Voltmeter", "Voltmeter", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   .-.   @    |    @   .-.   @
@   (V)   @---(V)---@   .-.   @---(V)---@
@   '-'   @   '-'   @   (V)   @   '-'   @
@    |    @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Ammeter", "Amperemeter", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   .-.   @   .-.   @    |    @   .-.   @
@   (A)   @---(A)---@   .-.   @---(A)---@
@   '-'   @   '-'   @   (A)   @   '-'   @
@    |    @         @   '-'   @         @
@    |    @         @    |    @         @
""")

symbol("Speaker", "Lautsprecher", "0,1 6,0 8,3 2,5", r"""
@      /| @  |   |  @ |\      @._______.@
@--.-./ | @  .---.  @ | \.-.--@ \     / @
@  | |  | @  |___|  @ |  | |  @  .---.  @
@--'-'\ | @ /     \ @ | /'-'--@  |___|  @
@      \| @/_______\@ |/      @  |   |  @
@         @         @         @  |   |  @
""")

symbol("Microphone", "Mikrofon", "2,5 0,1 6,0 8,3", r"""
@   .-.   @         @  |   |  @         @
@  (   )  @---| .-. @  |   |  @ .-. |---@
@   '-'   @   |(   )@  -----  @(   )|   @
@  -----  @---| '-' @   .-.   @ '-' |---@
@  |   |  @         @  (   )  @         @
@  |   |  @         @   '-'   @         @
""")

symbol("Antenna", "Antenne", "4,5 0,2 4,0 8,2", r"""
@  \ | /  @       / @    |    @ \       @
@   \|/   @      /  @    |    @  \      @
@    |    @-----<---@    |    @--->-----@
@    |    @      \  @    |    @  /      @
@    |    @       \ @   /|\   @ /       @
@    |    @         @  / | \  @         @
""")

# ---------------------------------------------------------------------------------------------
# Logic gates: two inputs on rows 1 and 3 (first input on top), output on row 2; turned,
# the inputs come in from the top at columns 2 and 6.

symbol("AND gate", "UND-Gatter", "0,1 6,0 8,3 2,5", r"""
@   __    @  |   |  @    __   @    |    @
@--|  \   @ .-----. @   /  |--@    |    @
@  |   )--@ |     | @--(   |  @  .---.  @
@--|__/   @  '---'  @   \__|--@ |     | @
@         @    |    @         @ '-----' @
@         @    |    @         @  |   |  @
""")

symbol("OR gate", "ODER-Gatter", "0,1 6,0 8,3 2,5", r"""
@   __    @  |   |  @    __   @    |    @
@--\  \   @ .'---'. @   /  /--@    |    @
@   )  >--@ |     | @--<  (   @  .' '.  @
@--/__/   @  '. .'  @   \__\--@ |     | @
@         @    |    @         @ '.---.' @
@         @    |    @         @  |   |  @
""")

symbol("NOT gate (inverter)", "NICHT-Gatter (Inverter)", "0,2 4,0 8,2 4,5", r"""
@         @    |    @         @    |    @
@  |\     @  -----  @     /|  @    |    @
@--| >o---@   \ /   @---o< |--@    o    @
@  |/     @    o    @     \|  @   / \   @
@         @    |    @         @  -----  @
@         @    |    @         @    |    @
""")

symbol("NAND gate", "NAND-Gatter", "0,1 6,0 8,3 2,5", r"""
@   __    @  |   |  @    __   @    |    @
@--|  \   @ .-----. @   /  |--@    o    @
@  |   )o-@ |     | @-o(   |  @  .---.  @
@--|__/   @  '---'  @   \__|--@ |     | @
@         @    o    @         @ '-----' @
@         @    |    @         @  |   |  @
""")

symbol("NOR gate", "NOR-Gatter", "0,1 6,0 8,3 2,5", r"""
@   __    @  |   |  @    __   @    |    @
@--\  \   @ .'---'. @   /  /--@    o    @
@   )  >o-@ |     | @-o<  (   @  .' '.  @
@--/__/   @  '. .'  @   \__\--@ |     | @
@         @    o    @         @ '.---.' @
@         @    |    @         @  |   |  @
""")

symbol("XOR gate", "XOR-Gatter", "0,1 6,0 8,3 2,5", r"""
@    __   @  |   |  @   __    @    |    @
@--\\  \  @ .'---'. @  /  //--@  .' '.  @
@   ))  >-@ .'---'. @-<  ((   @ |     | @
@--//__/  @ |     | @  \__\\--@ '.---.' @
@         @  '. .'  @         @ '.---.' @
@         @    |    @         @  |   |  @
""")

symbol("Buffer", "Treiber (Buffer)", "0,2 4,0 8,2 4,5", r"""
@         @    |    @         @    |    @
@  |\     @  -----  @     /|  @    |    @
@--| >----@   \ /   @----< |--@    |    @
@  |/     @    V    @     \|  @   / \   @
@         @    |    @         @  -----  @
@         @    |    @         @    |    @
""")

# ---------------------------------------------------------------------------------------------
# Wiring.

symbol("Junction", "Abzweig (T-Verbindung)", "0,2 4,0 8,2 4,5", r"""
@         @    |    @    |    @    |    @
@         @    |    @    |    @    |    @
@----+----@----+    @----+----@    +----@
@    |    @    |    @         @    |    @
@    |    @    |    @         @    |    @
@    |    @    |    @         @    |    @
""")

symbol("Wire crossing", "Leitungskreuzung", "4,0 8,2 4,5 0,2", r"""
@    |    @    |    @    |    @    |    @
@    |    @    |    @    |    @    |    @
@----)----@----)----@----)----@----)----@
@    |    @    |    @    |    @    |    @
@    |    @    |    @    |    @    |    @
@    |    @    |    @    |    @    |    @
""")

symbol("Test point", "Messpunkt", "4,5 0,2 4,0 8,2", r"""
@         @         @    |    @         @
@         @         @    |    @         @
@    o    @----o    @    |    @    o----@
@    |    @         @    o    @         @
@    |    @         @         @         @
@    |    @         @         @         @
""")

symbol("Connector (2-pin)", "Steckverbinder (2-polig)", "0,1 6,0 8,3 2,5", r"""
@  .---.  @  |   |  @  .---.  @         @
@--|o  |  @ .-----. @  |  o|--@         @
@  |   |  @ |o   o| @  |   |  @ .-----. @
@--|o  |  @ '-----' @  |  o|--@ |o   o| @
@  '---'  @         @  '---'  @ '-----' @
@         @         @         @  |   |  @
""")

# Symbols added after the eraser: saved drawings name symbols by number, so the numbers of
# the symbols above and of the eraser must not move.
AFTER_ERASER = []


def symbol_after_eraser(english, german, pins, art):
    AFTER_ERASER.append((english, german, pins, art))


# LTspice's controlled and behavioural sources (e, g, f, h, bv, bi) share one picture: the
# diamond with its positive terminal at the top, as LTspice's e draws it.
symbol_after_eraser("Controlled source (e)", "Gesteuerte Quelle (e)", "4,0 8,2 4,5 0,2", r"""
@    |    @         @    |    @         @
@   / \   @   / \   @   / \   @   / \   @
@  / + \  @--<- +>--@  / - \  @--<+ ->--@
@  \ - /  @   \ /   @  \ + /  @   \ /   @
@   \ /   @         @   \ /   @         @
@    |    @         @    |    @         @
""")


def eraser_blocks():
    """Orientation o is a blank rectangle of o + 2 by o + 1 spaces at the top left."""
    blocks = []
    for o in range(1, 5):
        rows = []
        for r in range(ROWS):
            rows.append(" " * (o + 2) if r <= o else "")
        blocks.append([row.ljust(COLUMNS, "\0") for row in rows])
    return blocks


def parse_art(name, art):
    lines = [line for line in art.split("\n") if line.strip()]
    if len(lines) != ROWS:
        raise SystemExit(f"{name}: {len(lines)} rows, expected {ROWS}")
    blocks = [[], [], [], []]
    for line in lines:
        fields = line.split("@")
        if len(fields) != 6 or fields[0] or fields[5]:
            raise SystemExit(f"{name}: row {line!r} is not four @-framed blocks")
        for o, field in enumerate(fields[1:5]):
            if len(field) != COLUMNS:
                raise SystemExit(f"{name}: block {o + 1} row {line!r} is {len(field)} wide")
            blocks[o].append(field.replace(" ", "\0"))
    return blocks


def mirror(block):
    return ["".join(MIRROR.get(c, c) for c in reversed(row)) for row in block]


# LTspice's pins of the parts the library draws, in cells (LTspice units / 4) from the symbol
# origin at R0, in LTspice's pin order, each with the side its wire leaves on: u, d, l, r.
LTSPICE_PINS = {
    "res": [(4, 4, "u"), (4, 24, "d")],
    "ind": [(4, 4, "u"), (4, 24, "d")],
    "cap": [(4, 0, "u"), (4, 16, "d")],
    "polcap": [(4, 0, "u"), (4, 16, "d")],
    "diode": [(4, 0, "u"), (4, 16, "d")],
    "zener": [(4, 0, "u"), (4, 16, "d")],
    "schottky": [(4, 0, "u"), (4, 16, "d")],
    "LED": [(4, 0, "u"), (4, 16, "d")],
    "npn": [(16, 0, "u"), (0, 12, "l"), (16, 24, "d")],
    "pnp": [(16, 0, "u"), (0, 12, "l"), (16, 24, "d")],
    "nmos": [(12, 0, "u"), (0, 20, "l"), (12, 24, "d")],
    "pmos": [(12, 0, "u"), (0, 20, "l"), (12, 24, "d")],
    "njf": [(12, 0, "u"), (0, 16, "l"), (12, 24, "d")],
    "pjf": [(12, 0, "u"), (0, 16, "l"), (12, 24, "d")],
    "voltage": [(0, 4, "u"), (0, 24, "d")],
    "current": [(0, 0, "u"), (0, 20, "d")],
    "sw": [(0, 4, "u"), (0, 24, "d"), (-12, 20, "l"), (-12, 8, "l")],
    "opamp": [(-8, 12, "l"), (-8, 20, "l"), (8, 16, "r")],
    "e": [(0, 4, "u"), (0, 24, "d")],
}
STEP = {"u": (0, -1), "d": (0, 1), "l": (-1, 0), "r": (1, 0)}
CLOCKWISE = {"u": "r", "r": "d", "d": "l", "l": "u"}
PICK_RANGE = range(-9, 10)


def ltspice_name(english):
    """The LTspice symbol an entry stands for: the bracketed word of its English name."""
    if "(" not in english:
        return None
    name = english[english.rindex("(") + 1:english.rindex(")")]
    return name if name in LTSPICE_PINS else None


def ltspice_pins(name, orientation, mirrored):
    """LTspice's pins for a token Rn (orientation n + 1) or Mn: turned clockwise on screen,
    then mirrored left to right, as LTspice does it."""
    pins = []
    for x, y, side in LTSPICE_PINS[name]:
        for _ in range(orientation - 1):
            x, y, side = -y, x, CLOCKWISE[side]
        if mirrored:
            x, side = -x, {"l": "r", "r": "l"}.get(side, side)
        pins.append((x, y, side))
    return pins


def terminals(block):
    """The leads at the block's edges: "|" in the top and bottom rows, "-" in the outer columns,
    grouped by the side they face and ordered along it."""
    found = {"u": [], "d": [], "l": [], "r": []}
    for c in range(COLUMNS):
        if block[0][c] == "|":
            found["u"].append((c, 0))
        if block[ROWS - 1][c] == "|":
            found["d"].append((c, ROWS - 1))
    for r in range(ROWS):
        if block[r][0] == "-":
            found["l"].append((0, r))
        if block[r][COLUMNS - 1] == "-":
            found["r"].append((COLUMNS - 1, r))
    return found


def pair_pins(pins, block):
    """Each pin with the terminal on its side that stands in the same place in order; pins on
    a side with another number of terminals than pins stay unpaired (None)."""
    leads = terminals(block)
    pairs = [None] * len(pins)
    for side in "udlr":
        on_side = [i for i, pin in enumerate(pins) if pin[2] == side]
        if on_side and len(on_side) == len(leads[side]):
            along = 1 if side in "lr" else 0
            on_side.sort(key=lambda i: pins[i][along])
            for i, lead in zip(on_side, leads[side]):
                pairs[i] = lead
    return pairs


def tuned_point(pins, block, mirrored):
    """The pick point (x, y), or (mx, my) for the mirrored block, that joins the most pins to
    their wires: a terminal on the pin's cell, or one cell inside it, joins."""
    pairs = pair_pins(pins, block)
    best = None
    for px in PICK_RANGE:
        for py in PICK_RANGE:
            # The block's top left cell relative to LTspice's origin.
            left, top = (-(px + 9), -py) if mirrored else (-px, -py)
            joined, cost, near = [], 0, 0
            for (x, y, side), lead in zip(pins, pairs):
                if lead is None:
                    joined.append(1)
                    continue
                dx, dy = STEP[side]
                tx, ty = left + lead[0], top + lead[1]
                outward = (tx - x) * dx + (ty - y) * dy  # > 0: the block covers its wire
                across = abs((tx - x) * dy) + abs((ty - y) * dx)
                joined.append(0 if across == 0 and outward in (-1, 0) else 1)
                near += across == 0 and outward == -1  # joined, one cell short of the wire end
                cost += 4 * across + (3 * outward if outward > 0 else -outward)
            key = (sum(joined), joined, near, cost, abs(px) + abs(py))
            if best is None or key < best[0]:
                best = (key, (px, py))
    return best[1]


def pick_points(name, pins, blocks):
    points = []
    stock = ltspice_name(name)
    for o, pin in enumerate(pins.split()):
        x, y = (int(n) for n in pin.split(","))
        if not (0 <= x < COLUMNS and 0 <= y < ROWS) or blocks[o][y][x] == "\0":
            raise SystemExit(f"{name}: pick point {pin} of orientation {o + 1} is no terminal")
        if stock:
            x, y = tuned_point(ltspice_pins(stock, o + 1, False), blocks[o], False)
            mx, my = tuned_point(ltspice_pins(stock, o + 1, True), mirror(blocks[o]), True)
            points.append((x, y, mx, my))
        else:
            points.append((x, y, -(x + 1), y))
    return points


def suffix(point):
    return "".join(f"{n:+d}" for n in point[:2]) + " " + "".join(f"{n:+d}" for n in point[2:])


# French names by English name. The LTspice word in brackets stays as it is: the import finds
# symbols by it. The eraser keeps "Eraser" in its name, which is how the loader knows it.
FRENCH = {
    "Resistor (res)": "R\xe9sistance (res)",
    "Potentiometer": "Potentiom\xe8tre",
    "Variable resistor": "R\xe9sistance variable",
    "Capacitor (cap)": "Condensateur (cap)",
    "Polarized capacitor (polcap)": "\xc9lectrolytique (polcap)",
    "Variable capacitor": "Condensateur variable",
    "Inductor (ind)": "Bobine (ind)",
    "Transformer": "Transformateur",
    "Diode (diode)": "Diode (diode)",
    "Zener diode (zener)": "Diode Zener (zener)",
    "Schottky diode (schottky)": "Diode Schottky (schottky)",
    "Light-emitting diode (LED)": "Diode lumineuse (LED)",
    "Photodiode": "Photodiode",
    "Thyristor (SCR)": "Thyristor (SCR)",
    "NPN transistor (npn)": "Transistor NPN (npn)",
    "PNP transistor (pnp)": "Transistor PNP (pnp)",
    "N-MOSFET (nmos)": "MOSFET canal N (nmos)",
    "P-MOSFET (pmos)": "MOSFET canal P (pmos)",
    "N-JFET (njf)": "JFET canal N (njf)",
    "P-JFET (pjf)": "JFET canal P (pjf)",
    "Op-amp (opamp)": "Ampli op\xe9rationnel (opamp)",
    "Schmitt trigger": "Trigger de Schmitt",
    "Voltage source (voltage)": "Source de tension (voltage)",
    "AC voltage source": "Source alternative",
    "Current source (current)": "Source de courant (current)",
    "Battery": "Pile",
    "Ground": "Masse",
    "Chassis ground": "Masse ch\xe2ssis",
    "Supply rail": "Alimentation",
    "Switch (sw)": "Interrupteur (sw)",
    "Push button": "Bouton-poussoir",
    "Changeover switch": "Inverseur",
    "Relay coil": "Bobine de relais",
    "Lamp": "Lampe",
    "Fuse": "Fusible",
    "Crystal": "Quartz",
    "Motor": "Moteur",
    "Voltmeter": "Voltm\xe8tre",
    "Ammeter": "Amp\xe8rem\xe8tre",
    "Speaker": "Haut-parleur",
    "Microphone": "Microphone",
    "Antenna": "Antenne",
    "AND gate": "Porte ET",
    "OR gate": "Porte OU",
    "NOT gate (inverter)": "Porte NON (inverseur)",
    "NAND gate": "Porte NON-ET",
    "NOR gate": "Porte NON-OU",
    "XOR gate": "Porte OU exclusif",
    "Buffer": "Tampon (buffer)",
    "Junction": "Jonction (T)",
    "Wire crossing": "Croisement de fils",
    "Test point": "Point de test",
    "Connector (2-pin)": "Connecteur (2 broches)",
    "Controlled source (e)": "Source command\xe9e (e)",
}
ERASERS = {1: "Radierer", 2: "Eraser", 3: "Gomme (Eraser)"}


def local_name(english, german, language):
    if language == 1:
        return german
    if language == 3:
        if english not in FRENCH:
            raise SystemExit(f"{english}: no French name")
        return FRENCH[english]
    return english


def entries(language):
    """(name, blocks, pick points) of every symbol, then the eraser."""
    result = []
    for english, german, pins, art in SYMBOLS:
        name = local_name(english, german, language)
        blocks = parse_art(english, art)
        result.append((name, blocks, pick_points(english, pins, blocks)))
    eraser = ERASERS[language]
    result.append((eraser, eraser_blocks(), [(0, 0, 0, 0)] * 4))
    for english, german, pins, art in AFTER_ERASER:
        name = local_name(english, german, language)
        blocks = parse_art(english, art)
        result.append((name, blocks, pick_points(english, pins, blocks)))
    return result


def library_text(language):
    out = []
    for name, blocks, points in entries(language):
        if len(name) > 28 or ">" in name:
            raise SystemExit(f"{name}: a name has at most 28 characters and no '>'")
        out.append(f"<{name}>{suffix(points[0])}")
        for o in range(4):
            if o:
                out.append(f"<R>{suffix(points[o])}")
            out.extend(blocks[o])
        out.append("</>")
    return "".join(line + "\r\n" for line in out).encode("cp1252")


def terminal_text():
    """The terminal cells of every symbol per orientation, for the fitted LTspice import. For a
    part LTspice has they follow LTspice's pin order ("-" where a pin has no lead of its own);
    for any other symbol they are the leads at the block's edges, top, bottom, left, right."""
    out = [
        "; Terminal cells of the shipped symbols, written by tools/make_libraries.py together",
        "; with the libraries component1.ini to component3.ini. An entry starts with the symbol's",
        "; names in the libraries, then one line per orientation: the orientation number and",
        "; the cells (column,row in the 9 x 6 block) of its terminals. A mirrored block",
        "; reflects them.",
        "; For a part LTspice has, the cells follow LTspice's pin order and the line ends with",
        "; the LTspice name: \"1 4,0 4,5 res\". \"-\" stands for a pin without a lead.",
    ]
    for (gname, _, _), (ename, blocks, _), (fname, _, _) in zip(entries(1), entries(2), entries(3)):
        stock = ltspice_name(ename)
        if ename == "Eraser":
            continue
        out.append(f"<{ename}|{gname}|{fname}>")
        for o in range(4):
            if stock:
                pairs = pair_pins(ltspice_pins(stock, o + 1, False), blocks[o])
                cells = ["-" if p is None else f"{p[0]},{p[1]}" for p in pairs]
                out.append(f"{o + 1} " + " ".join(cells) + f" {stock}")
            else:
                leads = terminals(blocks[o])
                cells = [f"{c},{r}" for side in "udlr" for c, r in leads[side]]
                out.append(f"{o + 1} " + " ".join(cells))
        out.append("</>")
    return "".join(line + "\r\n" for line in out).encode("cp1252")


# How the circuit model reads each symbol: its role, the letter its reference starts with, whether
# its kind needs a value, and its pins' names in the order of terminal_text's cells ("_" leaves a
# cell out), listed in SPICE's order (`order`, when it differs). Roles: part; joint (every pin one
# net); crossing (pins 1 and 2 one net, 3 and 4 another); ground (node 0); supply (a net named by
# its text); terminal (pins on their net, no reference). A symbol whose leads change places
# between its pictures names them per orientation (a list of four). Symbols not listed are parts
# with numbered pins.
CIRCUIT = {
    "Resistor (res)": ("part", "R", True, "1 2"),
    # The wiper (W) is on the side in orientations 1 and 3, below and above in 2 and 4.
    "Potentiometer": ("part", "R", True, ["1 2 W", "W 1 2", "1 2 W", "W 1 2"], "1 2 W"),
    "Variable resistor": ("part", "R", True, None),
    "Capacitor (cap)": ("part", "C", True, "1 2"),
    "Polarized capacitor (polcap)": ("part", "C", True, "1 2"),
    "Variable capacitor": ("part", "C", True, None),
    "Inductor (ind)": ("part", "L", True, "1 2"),
    "Diode (diode)": ("part", "D", False, "A K"),
    "Zener diode (zener)": ("part", "D", False, "A K"),
    "Schottky diode (schottky)": ("part", "D", False, "A K"),
    "Light-emitting diode (LED)": ("part", "D", False, "A K"),
    "NPN transistor (npn)": ("part", "Q", False, "C B E"),
    "PNP transistor (pnp)": ("part", "Q", False, "C B E"),
    "N-MOSFET (nmos)": ("part", "M", False, "D G S"),
    "P-MOSFET (pmos)": ("part", "M", False, "D G S"),
    "N-JFET (njf)": ("part", "J", False, "D G S"),
    "P-JFET (pjf)": ("part", "J", False, "D G S"),
    # The inverting input is drawn on top, where LTspice's first pin is.
    "Op-amp (opamp)": ("part", "U", False, "- + out", "+ - out"),
    "Voltage source (voltage)": ("part", "V", True, "+ -"),
    "AC voltage source": ("part", "V", True, "+ -"),
    "Current source (current)": ("part", "I", True, "+ -"),
    "Battery": ("part", "V", True, "+ -"),
    "Controlled source (e)": ("part", "E", True, "+ -"),
    "Switch (sw)": ("part", "S", False, "1 2 _ _"),
    # The push button's plunger and the speaker's cone are drawn leads, not terminals.
    "Push button": ("part", "S", False, ["1 2 _", "_ 1 2", "1 2 _", "_ 1 2"]),
    "Speaker": ("part", "LS", False, ["_ 1 2", "1 2", "_ 1 2", "1 2"]),
    # Pins 1 and 3 are the left or upper winding as drawn, 2 and 4 the other.
    "Transformer": ("part", "T", False, None),
    "Ground": ("ground", "", False, None),
    "Chassis ground": ("ground", "", False, None),
    "Supply rail": ("supply", "", False, None),
    "Junction": ("joint", "", False, None),
    "Wire crossing": ("crossing", "", False, None),
    "Test point": ("terminal", "", False, None),
    "Connector (2-pin)": ("terminal", "", False, None),
}


def pin_text():
    """The pins of every symbol per orientation, plain and mirrored, for the circuit model."""
    out = [
        "; Pins of the shipped symbols for reading a drawing as a circuit, written by",
        "; tools/make_libraries.py together with the libraries. An entry starts with the",
        "; symbol's names in the libraries, its role, the letter of its references and whether",
        "; its kind needs a value (1) or not (0); then one line per orientation, \"m\" after",
        "; the number for the mirrored block: each pin as NAME=column,row in the 9 x 6 block,",
        "; in SPICE's order. Roles: part, joint, crossing, ground, supply, terminal.",
    ]
    for (gname, _, _), (ename, blocks, _), (fname, _, _) in zip(entries(1), entries(2), entries(3)):
        if ename == "Eraser":
            continue
        role, prefix, value, names, *order = CIRCUIT.get(ename, ("part", "", False, None))
        out.append(f"<{ename}|{gname}|{fname}> {role} {prefix or '-'} {int(value)}")
        stock = ltspice_name(ename)
        for mirrored in (False, True):
            for o in range(4):
                if stock:
                    cells = pair_pins(ltspice_pins(stock, o + 1, False), blocks[o])
                else:
                    leads = terminals(blocks[o])
                    cells = [lead for side in "udlr" for lead in leads[side]]
                if isinstance(names, list):
                    labels = names[o].split()
                else:
                    labels = names.split() if names else [str(i + 1) for i in range(len(cells))]
                if len(labels) != len(cells):
                    raise SystemExit(f"{ename}: {len(cells)} terminals, {len(labels)} pin names")
                pins = {n: c for n, c in zip(labels, cells) if n != "_" and c is not None}
                wanted = order[0].split() if order else [n for n in labels if n in pins]
                shown = []
                for n in wanted:
                    c, r = pins[n]
                    shown.append(f"{n}={COLUMNS - 1 - c if mirrored else c},{r}")
                out.append(f"{o + 1}{'m' if mirrored else ''} " + " ".join(shown))
        out.append("</>")
    return "".join(line + "\r\n" for line in out).encode("cp1252")


def preview():
    for name, blocks, points in entries(2):
        print(name)
        shown = []
        for o in range(4):
            x, y, mx, my = points[o]
            plain = [row.replace("\0", " ") for row in blocks[o]]
            mirrored = [row.replace("\0", " ") for row in mirror(blocks[o])]
            shown.append((plain, x, y))
            shown.append((mirrored, COLUMNS + mx, my))  # the pin's cell in the mirrored block
        for r in range(ROWS):
            cells = []
            for block, x, y in shown:
                row = block[r]
                if r == y and 0 <= x < COLUMNS:  # a tuned pick point may lie outside
                    row = row[:x] + "\033[7m" + row[x] + "\033[0m" + row[x + 1:]
                cells.append(row)
            print("  " + " : ".join(cells))
        print()


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--preview":
        preview()
        return
    if len(SYMBOLS) + 1 + len(AFTER_ERASER) > 60:
        raise SystemExit("a library holds at most 60 symbols")
    for language in (1, 2, 3):
        (DATA / f"component{language}.ini").write_bytes(library_text(language))
    (DATA / "terminals.ini").write_bytes(terminal_text())
    (DATA / "pins.ini").write_bytes(pin_text())


if __name__ == "__main__":
    main()
