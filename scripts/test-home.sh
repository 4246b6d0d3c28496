# Sourced by the test scripts: gives the tests a home, cache and temporary
# folders of their own under $test_home, which the script removes when it
# ends. Nothing the tests make (the toolkit's preferences, Mesa's shader
# cache, the chooser's recent files, the menu entries Wine registers, files a
# killed program leaves in $TMPDIR) lands in the real $HOME or /tmp, and
# nothing of the user's settings reaches them.
# The compiler cache stays where it was: builds run under this home too, and
# what they cache is worth keeping.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
test_home=$(mktemp -d "${TMPDIR:-/tmp}/scrivel-test-home-XXXXXX")
mkdir "$test_home/tmp"
export TMPDIR="$test_home/tmp"
export HOME="$test_home"
export XDG_CACHE_HOME="$test_home/.cache"
export XDG_CONFIG_HOME="$test_home/.config"
export XDG_DATA_HOME="$test_home/.local/share"
export XDG_STATE_HOME="$test_home/.local/state"
