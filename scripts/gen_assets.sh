#!/usr/bin/env bash
# Regenerates every generated file under content/: the models (.glb) and
# pictures (.png) written by the art generator under tools/, the sounds
# (.ogg, with the sound sets that list them) written by the sound generator
# under tools/, then the scenes, templates and data (JSON) written by the
# content generators. The results are committed, so a fresh clone plays
# without running this. Builds the generators into build/ (or $BUILD_DIR) first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
content="$root/content"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"$(nproc)" --target stuntline-art sound_gen >/dev/null

# Models and pictures: the folders are written whole, so a file the
# generator no longer makes does not linger.
rm -rf "$content/models" "$content/textures"
"$build/tools/models/stuntline-art" "$content"

# Sounds: the generator removes the .ogg files it no longer makes itself.
"$build/tools/sounds/sound_gen" "$content" >/dev/null

# Scenes, templates and data (the menu reads the vehicle templates, so it goes second).
python3 "$root/scripts/gen_content.py"
python3 "$root/scripts/gen_menu.py"
# The pictures of the screens (coin, lock).
python3 "$root/tools/gen_ui_pictures.py"
# The demo catalogue of the studio's services.
rm -rf "$content/services"
python3 "$root/scripts/gen_services.py"
echo "gen_assets: content/ regenerated"
