# Sourced: a virtual X screen of our own for the Windows program's tests, ended on exit.
xvfb_nummer=${XELQ_DISPLAY:-97}
while [ -e "/tmp/.X${xvfb_nummer}-lock" ]; do xvfb_nummer=$((xvfb_nummer + 1)); done
Xvfb ":$xvfb_nummer" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT
export DISPLAY=":$xvfb_nummer"
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
