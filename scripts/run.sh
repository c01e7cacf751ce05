#!/usr/bin/env bash
# Sets up whatever is missing, builds ChatDock, prepares a demo program folder (demo/ChatDock: the
# program, a small library under 资源\ and a fresh profile database), starts stand-in messenger
# windows and ChatDock under Wine. On the user's display it runs until ChatDock is closed; with no
# display it runs on a virtual one inside Wine's own desktop (which draws captions and frames),
# writes a screenshot to demo/screenshot.png and stops.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup-machine.sh"
bash "$top/scripts/build.sh" win

bin="$top/build/win/bin"
demo="$top/demo"
app="$demo/ChatDock"
res="$app/资源"
rm -rf "$app"
mkdir -p "$res/文本" "$res/图片" "$res/视频" "$demo/messengers"
cp "$bin/ChatDock.exe" "$app/"

# Library text entries are UTF-8 without a byte-order mark, lines ending in CR LF.
printf '您好，请问有什么可以帮您？' > "$res/文本/问候.txt"
printf '感谢您的耐心等待，我们会尽快为您处理。\r\n祝您生活愉快！' > "$res/文本/致谢.txt"
printf '本店工作时间：周一至周六 9:00-18:00。' > "$res/文本/营业时间.txt"
convert -size 240x120 gradient:'#3a7bd5-#00d2ff' -font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc -fill white -pointsize 28 -gravity center \
  -annotate 0 'ChatDock' "$res/图片/欢迎图.png"
convert -size 160x160 xc:'#f4b400' -fill '#333333' -draw 'circle 80,80 80,20' "$res/图片/徽标.bmp"
# A minimal MP4 header: the program delivers videos by path and never reads their bytes.
printf '\x00\x00\x00\x18ftypisom\x00\x00\x02\x00isomiso2' > "$res/视频/产品演示.mp4"

source "$top/scripts/wine-env.sh"
export WINEPREFIX="$demo/wine-prefix"
headless=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  headless=1
  unset DISPLAY
  source "$top/scripts/virtual-display.sh"
fi
bash "$top/scripts/wine-prefix.sh"
wine "$bin/MakeProfileDb.exe" "$(winepath -w "$res/用户画像.mdb")"

# Stand-in messengers, so there are chat windows to recognise and dock to.
cp "$bin/StandinMessenger.exe" "$demo/messengers/WeChat.exe"
cp "$bin/StandinMessenger.exe" "$demo/messengers/QQ.exe"
wechat=("$demo/messengers/WeChat.exe" --class=WeChatMainWndForPC --title=微信 --x=10 --y=40 --width=560 --height=420 --color=F5F5F5)
qq=("$demo/messengers/QQ.exe" --class=TXGuiFoundation --title=张三等3个会话 --x=10 --y=500 --width=560 --height=380 --color=EAF4FF)

cleanup() { wineserver -k 2>/dev/null || true; }
trap 'cleanup; kill "${chatdock_xvfb_pid:-}" 2>/dev/null || true' EXIT

if ((headless)); then
  desktop=(explorer /desktop=ChatDock,1280x1024)
  wine "${desktop[@]}" "${wechat[@]}" >/dev/null 2>&1 &
  wine "${desktop[@]}" "${qq[@]}" >/dev/null 2>&1 &
  wine "${desktop[@]}" "$app/ChatDock.exe" >/dev/null 2>&1 &
  # Point at the WeChat stand-in, as a user would: ChatDock docks beside it.
  wait_for_window() {
    for _ in $(seq 300); do
      xdotool search --name "$1" >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    echo "no window named $1 appeared" >&2
    return 1
  }
  wait_for_window '用户画像'
  wait_for_window '快捷输入'
  xdotool mousemove 300 250
  sleep 3  # a few tracking ticks and the docking timer; nothing to wait on from outside Wine
  import -window root "$demo/screenshot.png"
  echo "ChatDock ran on a virtual display; screenshot: $demo/screenshot.png"
else
  wine "${wechat[@]}" >/dev/null 2>&1 &
  wine "${qq[@]}" >/dev/null 2>&1 &
  echo "ChatDock is running (close its window to stop)."
  wine "$app/ChatDock.exe"
fi
