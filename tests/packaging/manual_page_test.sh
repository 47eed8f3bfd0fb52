#!/usr/bin/env bash
# The manual page of corvane-render names every command and option that
# "corvane-render --help" lists, and every exit status the program uses.
#   manual_page_test.sh CORVANE_RENDER MANUAL_PAGE
set -euo pipefail
render=$1
page=$2

help=$("$render" --help)
# In roff a dash in an option is written "\-".
text=$(sed 's/\\-/-/g' "$page")
missing=0

commands=$(printf '%s\n' "$help" | sed -n '/^Commands:/,/^$/p' | awk '/^  [a-z]/ {print $1}')
[ -n "$commands" ] || { echo "no commands found in --help"; exit 1; }
for command in $commands; do
    if ! grep -q -E "^\.(TP|B|BI|BR)?.*\b$command\b" <<<"$text"; then
        echo "command '$command' is missing from $page"; missing=1
    fi
done

options=$(printf '%s\n' "$help" | grep -o -E -- '--[a-z][a-z-]*|(^| |\[)-[a-z] ' | tr -d ' [' | sort -u)
for option in $options; do
    if ! grep -q -F -- "$option" <<<"$text"; then
        echo "option '$option' is missing from $page"; missing=1
    fi
done

# grep -q leaves a pipe early: the page's texts are handed over as here-strings.
statuses=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH [A-DF-Z]/p' <<<"$text")
for status in $(printf '%s\n' "$help" | grep -o -E '[0-9] (success|failure|bad usage)' | cut -c1) 3; do
    if ! grep -q -E "^\.B $status$" <<<"$statuses"; then
        echo "exit status $status is missing from $page"; missing=1
    fi
done
exit $missing
