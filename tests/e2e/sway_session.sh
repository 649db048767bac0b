# shellcheck shell=bash
# sway on its headless wlroots backend (no screen, no input devices, drawn by
# pixman), one output: source this after xvfb_session.sh, whose program and
# failure helpers it shares (xvfb_launch, xvfb_wait_exit, xvfb_fail), then
#   sway_require               exits 77 without sway, swaymsg, wtype, grim (and setpriv as root)
#   sway_start WIDTH HEIGHT    a session in a new XVFB_WORK, its EXIT trap set; programs
#                              started afterwards are its clients (WAYLAND_DISPLAY, no DISPLAY)
#   sway_msg ARGS...           swaymsg to it
#   sway_screenshot FILE.png   the output in its real pixels (grim)
#   sway_type KEY...           the keys tapped on a new virtual keyboard (wtype), gone when
#                              it ends; it types after a second, as a keyboard plugged in
#                              does once the window has taken it
# sway will not run as root: as root (CI) it runs as the user nobody, through
# setpriv, in a runtime folder of that user's; clients may stay root.

SWAY_PID=""

sway_require() {
  local tool missing=()
  for tool in sway swaymsg wtype grim; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ "$(id -u)" -ne 0 ] || command -v setpriv >/dev/null || missing+=(setpriv)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "skipped: missing ${missing[*]} (scripts/install-deps --tests installs them)"
    exit 77
  fi
}

# Windows float (the frame sway draws is then a title bar over them) and are
# drawn with their title; no Xwayland, no bar.
sway_start() {
  local width=$1 height=$2 deadline socket
  XVFB_WORK=$(mktemp -d "${TMPDIR:-/tmp}/sway-session.XXXXXX")
  chmod 755 "$XVFB_WORK"
  trap 'status=$?; sway_stop; xvfb__on_exit $status' EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
  export XDG_RUNTIME_DIR=$XVFB_WORK/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  printf '%s\n' "output HEADLESS-1 resolution ${width}x${height}" "xwayland disable" \
    "default_border normal" "default_floating_border normal" \
    'for_window [app_id="marionette"] floating enable' >"$XVFB_WORK/sway.config"
  local as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$XDG_RUNTIME_DIR"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${as_user[@]}" env HOME="$XVFB_WORK" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$XVFB_WORK/sway.config" \
    >"$XVFB_WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  deadline=$(xvfb__deadline 10)
  until socket=$(cd "$XDG_RUNTIME_DIR" && ls wayland-[0-9]* 2>/dev/null | grep -v lock | head -n 1) &&
    [ -n "$socket" ] && SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null) &&
    timeout 2 swaymsg -s "$SWAYSOCK" -t get_version >/dev/null 2>&1; do
    kill -0 "$SWAY_PID" 2>/dev/null || xvfb_fail "sway did not start"
    xvfb__before "$deadline" || xvfb_fail "sway was not ready within 10 s"
    sleep 0.05
  done
  export SWAYSOCK WAYLAND_DISPLAY=$socket
  unset DISPLAY
}

sway_msg() { timeout 5 swaymsg -s "$SWAYSOCK" "$@"; }
sway_screenshot() { grim "$1" || xvfb_fail "no screenshot"; }
sway_type() {
  local key taps=(-s 1000)
  for key in "$@"; do taps+=(-P "$key" -s 100 -p "$key" -s 300); done
  timeout 20 wtype "${taps[@]}" || xvfb_fail "wtype $* failed or hung"
}

sway_stop() {
  xvfb_stop
  [ -n "$SWAY_PID" ] || return 0
  kill "$SWAY_PID" 2>/dev/null || true
  wait "$SWAY_PID" 2>/dev/null || true
  SWAY_PID=""
}
