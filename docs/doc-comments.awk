# Doxygen's input filter for the SDK's headers, which document with plain // comments: a block
# right before a declaration or a #define documents it, a comment after a field on its line
# documents the field, and a block that stands apart (a blank line or an #include after it)
# describes the header itself. Gives them to doxygen as ///, ///< and @file blocks without
# changing the headers. Numbered steps are written right-aligned (" 9.", "10."), which Markdown
# takes for broken list items; they are left-aligned here.
function flush(next_line,    i, detached) {
    if (n == 0)
        return
    detached = next_line ~ /^[[:space:]]*$/ || (next_line ~ /^#/ && next_line !~ /^#define/)
    if (detached)
        print "/// @file"
    for (i = 1; i <= n; i++) {
        line = block[i]
        sub(/\/\//, "///", line)
        if (line ~ /^\/\/\/  [0-9]\. /)
            sub(/^\/\/\/  /, "/// ", line)
        print line
    }
    n = 0
}
/^[[:space:]]*\/\/( |$)/ { block[++n] = $0; next }
{ flush($0) }
/[;,][[:space:]]*\/\/ / { sub(/\/\/ /, "///< ") }
{ print }
END { flush("") }
