# Sourced by start.sh and test.sh once the packages are installed: the build and the program
# folder belong to the user who ran the command, also when it was started with sudo.
#
#   run_as_invoking_user <script> [arguments…]
#     Started as root through sudo by an ordinary user in that user's own checkout: hands that
#     user the output folders an earlier root run left behind, then runs the script again as that
#     user (the package install then finds nothing to do). Plain root, as on CI, and an ordinary
#     user go on unchanged.
#   require_writable_outputs
#     Stops with the command that mends it when an output folder belongs to someone else.

VELMORA_OUTPUT_FOLDERS=(build build-asan build-tsan dist)

run_as_invoking_user() {
  [ "$(id -u)" -eq 0 ] || return 0
  local user="${SUDO_USER:-}"
  if [ -z "$user" ] || [ "$user" = root ] || ! id -u "$user" >/dev/null 2>&1; then return 0; fi
  # Only the user's own checkout: in one that root owns, that user could not write the build.
  [ "$(stat -c %u .)" = "$(id -u "$user")" ] || return 0
  local folder
  for folder in "${VELMORA_OUTPUT_FOLDERS[@]}"; do
    [ -e "$folder" ] && chown -R "$user:$(id -gn "$user")" "$folder"
  done
  echo "Building as $user (the user who started sudo), so that build/ and dist/ stay theirs."
  # runuser keeps the environment (the display, VELMORA_* settings) and sets the user's HOME.
  exec runuser -u "$user" -- "$@"
}

require_writable_outputs() {
  [ "$(id -u)" -eq 0 ] && return 0
  local folder blocked=()
  for folder in "${VELMORA_OUTPUT_FOLDERS[@]}"; do
    [ -e "$folder" ] || continue
    if [ -n "$(find "$folder" ! -user "$(id -u)" -print -quit 2>/dev/null)" ]; then blocked+=("$folder"); fi
  done
  [ ${#blocked[@]} -eq 0 ] && return 0
  echo "These folders hold files of another user (an earlier run as root?): ${blocked[*]}" >&2
  echo "Give them back with:  sudo chown -R $(id -un): ${blocked[*]}   (or run this command with sudo)" >&2
  exit 1
}
