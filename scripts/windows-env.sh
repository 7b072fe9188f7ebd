# Sourced by the scripts that run the Windows cross build under Wine: sets up the environment
# in which its programs find their DLLs and run headless in a Wine prefix of the build's own.
#   WINEPATH    the Qt DLLs and the MinGW run-time DLLs, as Windows finds them on PATH (the
#               Qt plugins are found from Qt6Core.dll's folder);
#   WINEPREFIX  build-windows/wine-prefix, set up once (wineboot) before any test's time-out;
#   LC_ALL      a Japanese locale, so Wine runs as a Japanese Windows does (code page 932),
#               which is what the program's users have; the locale is compiled into the
#               build folder (LOCPATH), since the machine need not have it, and without it
#               Wine could not name files in Japanese.
# Expects $build to name the cross build's folder (absolute).
qt_dir="$(sed -n 's/^Qt6_DIR:PATH=//p' "$build/CMakeCache.txt")"
qt_prefix="$(cd "$qt_dir/../../.." && pwd)"
wine_runtime=()
for dll in libstdc++-6.dll libwinpthread-1.dll; do
  wine_runtime+=("Z:$(dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")")")
done
WINEPATH="Z:$qt_prefix/bin;$(IFS=';'; echo "${wine_runtime[*]}")"
# No Mono or Gecko installer dialogs while the prefix is set up.
export WINEPATH WINEDEBUG=-all WINEPREFIX="$build/wine-prefix" WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$build/locale/ja_JP.UTF-8" ]; then
  mkdir -p "$build/locale"
  localedef -i ja_JP -f UTF-8 "$build/locale/ja_JP.UTF-8"
fi
export LOCPATH="$build/locale" LC_ALL=ja_JP.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine wineboot -i >/dev/null 2>&1
  wineserver -w
fi
