# Sourced by the scripts that run the programs or their tests: points HOME, the XDG folders and
# the palette exchange at a fresh temporary folder, removed when the script exits, so that
# nothing reads or changes the user's own settings, documents or running programs' palette.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{home,config,data,cache,runtime}
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
# The exchange then lives in $XDG_RUNTIME_DIR.
unset QUILLON_RUNTIME_DIR
