# Sourced by the Rendering mode's end-to-end scripts after lib.sh: the mode's
# control window driven through its widgets.

# The Status text, read exactly: select it, copy it, and ask the X server for the clipboard.
status_text() {
  click_in "Rendering UI" 150 130
  xdotool key ctrl+a ctrl+c
  # With nothing copied yet the clipboard has no owner: that reads as empty.
  clipboard >"$SCRATCH/status" || true
  cat "$SCRATCH/status"
}
status_is() {  # status_is TEXT: exact, trailing line feeds included
  status_text >/dev/null
  printf '%s' "$1" >"$SCRATCH/expected"
  cmp -s "$SCRATCH/expected" "$SCRATCH/status"
}
status_matches() { status_text >/dev/null; grep -Eq "$1" "$SCRATCH/status"; }  # an extended regex
wait_status() {
  wait_until "${2:-60}" status_is "$1" || fail "status never read '$1' (last: '$(cat "$SCRATCH/status")')"
}
wait_status_matching() {
  wait_until "${2:-60}" status_matches "$1" || fail "status never matched '$1' (last: '$(cat "$SCRATCH/status")')"
}
# path_hint SEED SAMPLES: the Status line after a path trace of $SCENE at WIDTH x HEIGHT, naming
# the command that makes the picture shown again.
path_hint() {
  printf "\nPath trace seed %s: lab-render '%s' --type path --size %sx%s --seed %s --samples %s -o render.png" \
    "$1" "$SCENE" "$WIDTH" "$HEIGHT" "$1" "$2"
}
# seed_line_matches SEED: the Status read last names that path trace seed and a command for
# the samples its picture holds (which change pass after pass).
seed_line_matches() {
  grep -Eq "^Path trace seed $1: lab-render '.*' --type path --size [0-9]+x[0-9]+ --seed $1 --samples [0-9]+ -o render.png\$" \
    "$SCRATCH/status"
}
# run_hint LINE OUT: runs the command a Status line names, as pasted into a shell, writing OUT.
run_hint() {
  local command=${1#*: lab-render }
  command=${command% -o render.png}
  eval "\"\$LAB_RENDER\" $command -o \"\$2\"" >/dev/null
}

ui_pixel() {  # ui_pixel X Y SHOT: a pixel of the control window in its own coordinates
  local pos
  pos=$(xdotool getwindowgeometry "$(window_id "Rendering UI")" | awk '/Position/ {print $2}')
  pixel $((${pos%,*} + $1)) $((${pos#*,} + $2)) "$3"
}
start_button() { click_in "Rendering UI" 55 47; }
save_button() { click_in "Rendering UI" 255 74; }
# choose_file TITLE: accepts the name the open chooser offers with its OK button
# (typing a name races its completion of folder names, and a key pressed as it
# maps can go astray).
choose_file() {
  wait_dialog "$1"
  click_in "$1" 367 357
  wait_window_gone "$1"
}
load_scene() {  # load_scene: the chooser's remembered name, at first the sample quillon.sc
  click_in "Rendering UI" 55 17
  choose_file "Scene name."
}
choose_type() { choose_in "Rendering UI" 200 37 "$1"; }  # choose_type INDEX: 0 Scanline, 1 Ray trace, 2 Path trace
set_size() {  # set_size WIDTH [HEIGHT]: types Width and Height (the same when HEIGHT is left out)
  local x value
  WIDTH=$1
  HEIGHT=${2:-$1}
  for x in 60 145; do
    value=$WIDTH
    [ $x = 145 ] && value=$HEIGHT
    click_in "Rendering UI" $x 272
    xdotool key ctrl+a
    xdotool type "$value"
    xdotool key Tab
  done
}
# An image up to the canvas's size sits at its bottom-left corner, canvas rows 600 - HEIGHT to 599.
image_crop() {  # image_crop SHOT FIRST_ROW ROWS OUT: rows counted from the image's top
  convert "$E2E_OUT/$1.png" -crop "${WIDTH}x$3+$((MAIN_X + 5))+$((MAIN_Y + 35 + 600 - HEIGHT + $2))" +repage "$4"
}
same_rows() {  # same_rows SHOT1 SHOT2 FIRST_ROW ROWS: those image rows are identical
  image_crop "$1" "$3" "$4" "$SCRATCH/a.png"
  image_crop "$2" "$3" "$4" "$SCRATCH/b.png"
  [ "$(compare -metric AE "$SCRATCH/a.png" "$SCRATCH/b.png" null: 2>&1)" = 0 ]
}
black_rows() {  # black_rows SHOT FIRST_ROW ROWS: those image rows are all black
  image_crop "$1" "$2" "$3" "$SCRATCH/rows.png"
  [ "$(convert "$SCRATCH/rows.png" -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ]
}
# The progress bar (5, 350, 410, 30): its right end is the filled dark green only when full.
progress_full() { [ "$(ui_pixel 405 365 "$E2E_OUT/$1.png")" = "0,145,0" ]; }
# The window's neutral colour, which surrounds a picture on the canvas.
NEUTRAL="192,192,192"
set_samples() {  # set_samples TEXT
  click_in "Rendering UI" 90 302
  xdotool key ctrl+a
  xdotool type "$1"
  xdotool key Tab
}
choose_aa() { choose_in "Rendering UI" 265 302 "$1"; }  # choose_aa INDEX: 0 one ray ... 3 four by four
render_on_reload() { click_in "Rendering UI" 15 332; }
LAB_RENDER="$(dirname "$1")/lab-render"
