# Sourced: start_xvfb starts a private X server on a free display, exports DISPLAY
# and sets XVFB_PID; stop_xvfb ends it.

# One attempt: the server names its display through -displayfd once it is ready.
# -noreset: by default the server resets whenever its last client leaves (the
# readiness probe, one test's program) and refuses the clients that connect meanwhile.
_start_xvfb_once() {
  local numfile i
  numfile=$(mktemp)
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for i in $(seq 1 300); do
    if [ -s "$numfile" ]; then
      export DISPLAY=":$(tr -d '[:space:]' <"$numfile")"
      rm -f "$numfile"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numfile"
  return 1
}

# Many servers start at once when tests run in parallel; a server that does not
# answer a client is replaced by a fresh one.
start_xvfb() {
  local attempt i
  for attempt in 1 2 3; do
    if _start_xvfb_once; then
      for i in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
      done
    fi
    stop_xvfb
  done
  echo "Xvfb did not start" >&2
  return 1
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  return 0
}
