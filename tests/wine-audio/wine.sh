# Bash functions for a private 32-bit Wine prefix with one persistent wine server, for console
# test programs that need no display. Source this file; wine_start DIR first, wine_stop at the end.
wine_start() {
  export WINEPREFIX="$1/prefix" WINEARCH=win32 WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  wineserver -p
  wineboot -i >/dev/null 2>&1
}

wine_stop() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
}
