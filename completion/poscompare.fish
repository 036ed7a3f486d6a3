# fish completion for poscompare: each of the two arguments is a position
# file (a name ending in .pos, in any case) or a folder on the way to one,
# and nothing follows the second.
#
# fish's own file completion of the token, cut down to those names. Asked
# for escaped (fish 3.4 on), each name is one line however many line feeds
# it holds; unescaped again, the names go back NUL-separated, each one
# whole candidate. A tab cannot be in a candidate: fish's file completion
# cuts a name at its first tab, taking the rest for a description, so a
# name offered is checked to be there (a leading ~/ read as $HOME/, as
# fish reads it; a token with a variable in it is not checked), and a name
# with a tab is not offered at all.
function __poscompare_position_files
    set -l token (commandline -ct)
    set -l lines (complete --escape -C "__fish_command_without_completions $token" 2>/dev/null)
    # An older fish: its lines, each taken for a whole name, so that a name
    # with a line feed comes in pieces.
    or set lines (complete -C "__fish_command_without_completions $token" | string escape)
    for line in $lines
        # The name, and the line feed that string unescape puts after it:
        # string collect would trim the name's own line feeds at its end
        # too, and a.pos<LF> would be offered as a.pos, which is not there.
        # Such a name does not end in .pos or a slash, so it is not offered;
        # one that does has no line feed at its end to lose.
        set -l name (string unescape -- $line | string collect --no-trim-newlines)
        string match -q -- "*"\t"*" $name; and continue
        string match -qri -- '(\.pos|/)\n\z' $name; or continue
        set -l path (string unescape -- $line | string collect)
        string match -q -- '*$*' $token
        or test -e (string replace -r -- '^~/' "$HOME/" $path | string collect)
        and printf '%s\0' $path
    end
end
complete -c poscompare -f
complete -c poscompare -n 'test (count (commandline -opc)) -le 2' \
    -a '(__poscompare_position_files | string split0)'
