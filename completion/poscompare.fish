# fish completion for poscompare: each of the two arguments is a position
# file (a name ending in .pos, in any case) or a folder on the way to one,
# and nothing follows the second.
function __poscompare_position_files
    # fish's own file completion of the token, cut down to those names.
    complete -C "__fish_command_without_completions "(commandline -ct) |
        string match -rei -- '\.pos$|/$'
end
complete -c poscompare -f
complete -c poscompare -n 'test (count (commandline -opc)) -le 2' \
    -a '(__poscompare_position_files)'
