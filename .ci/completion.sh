#!/bin/bash
# The shell completions in completion/: zsh's and fish's scripts pass their
# shell's own check (bash's is linted with every other script), and bash,
# zsh and fish each offer position files and folders for poscompare's two
# arguments and nothing after them.
source "$(dirname "$0")/lib.sh"
start_stage "shell completion for bash, zsh and fish (completion/)"
zsh -n completion/_poscompare tests/zsh_offers.zsh
fish --no-execute completion/poscompare.fish
bash tests/completion_test.sh
