#!/usr/bin/env bash
# Makes the pictures the README shows from the manual's example circuit (run after a build).
set -euo pipefail
cd "$(dirname "$0")/.."
./build/ombrex render --crop --format svg --out docs/amplifier.svg data/help/examples/amplifier.obx
./build/ombrex render --crop --format png --zoom 200 --out docs/amplifier.png data/help/examples/amplifier.obx
