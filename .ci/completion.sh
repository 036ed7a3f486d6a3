#!/bin/bash
# The shell completions in completion/: each script passes its shell's own
# check (shellcheck for bash's), and bash, zsh and fish each offer position
# files and folders for poscompare's two arguments and nothing after them.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== shell completion for bash, zsh and fish (completion/)"
shellcheck -x completion/poscompare.bash tests/completion_test.sh
zsh -n completion/_poscompare
fish --no-execute completion/poscompare.fish
bash tests/completion_test.sh
