#!/usr/bin/env bash
# The Shapes mode: styles, shape types, "Tessellate", and a tessellation too fine to build.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
lab Shapes

choose() { choose_in "Shapes UI" "$@"; }  # choose X Y INDEX
# type_into X Y TEXT: replaces the text of the input at (X, Y) of "Shapes UI".
type_into() {
  click_in "Shapes UI" "$1" "$2"
  xdotool key ctrl+a
  xdotool type "$3"
  xdotool key Return
}
centre_pixel() { screenshot probe; canvas_pixel 400 300 "$E2E_OUT/probe.png"; }
centre_lit_grey() {
  local p
  p=$(centre_pixel)
  IFS=, read -r r g b <<<"$p"
  [ "$r" = "$g" ] && [ "$g" = "$b" ] && [ "$r" -gt 60 ]
}
centre_black() { [ "$(centre_pixel)" = "0,0,0" ]; }
# Dark red notice text in the free corner of the control window.
notice_shown() {
  import -window "$(window_id "Shapes UI")" "$E2E_OUT/panel.png"
  convert "$E2E_OUT/panel.png" -crop 180x25+210+115 +repage -fx 'r-g>0.2 ? 1 : 0' -format '%[fx:maxima.r]' info: | grep -q '^1'
}

choose 90 82 1    # Flat shading
wait_until 20 centre_lit_grey || fail "the default sphere is not lit in the middle"
[ "$(canvas_pixel 5 5 "$E2E_OUT/probe.png")" = "0,0,0" ] || fail "clear colour is not black"

choose 90 37 3    # Cube, 5 x 5 per face
wait_until 20 centre_lit_grey || fail "the cube is not shown"
type_into 28 127 0
centre_lit_grey || fail "an input alone changed the shape"
click_in "Shapes UI" 155 127    # Tessellate
wait_until 20 centre_black || fail "a cube of tessellation 0 still shows"
notice_shown && fail "notice shown for a buildable cube"

type_into 28 127 100000
click_in "Shapes UI" 155 127
wait_until 30 centre_lit_grey || fail "a cube typed as 100000 was not built within the limit"
wait_until 20 notice_shown || fail "no notice that the tessellation was limited"
kill -0 "$APP_PID" || fail "the program died"

choose 90 37 5    # Cow
wait_until 20 centre_lit_grey || fail "the cow is not shown"
screenshot cow
e2e_pass
