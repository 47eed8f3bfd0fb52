#!/usr/bin/env bash
# The program's catalogues against its sources.
#   catalogues.sh update   refreshes every catalogue from the texts marked in
#                          the sources: i18n/*.po from the engine's (outside
#                          src/ui: N_, translated, translated_plural),
#                          i18n/cli/*.po from corvane-render's own (src/cli:
#                          CLI_N_, cli_text, cli_text_with), i18n/*.ts from the
#                          desktop program's tr() texts (src/ui, lupdate)
#   catalogues.sh check    changes nothing; fails when a catalogue lacks a text
#                          of the sources, holds one they no longer have, or
#                          has an untranslated or fuzzy entry
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source_dir"

# The gettext domains: their catalogues' folder, the sources, and the keywords
# that mark a text in them.
domains=(engine cli)
declare -A catalogue_folder=([engine]=i18n [cli]=i18n/cli)
declare -A package=([engine]=corvane [cli]=corvane-render)
engine_files() { find src -path src/ui -prune -o \( -name '*.cpp' -o -name '*.h' \) -print; }
cli_files() { find src/cli \( -name '*.cpp' -o -name '*.h' \) -print; }
declare -A keywords=([engine]="--keyword=N_ --keyword=translated --keyword=translated_plural:1,2"
                     [cli]="--keyword=CLI_N_ --keyword=cli_text --keyword=cli_text_with:1")

template() {  # DOMAIN -> $work/DOMAIN.pot
  "$1_files" | LC_ALL=C sort > "$work/files"
  # shellcheck disable=SC2086  # the keywords are separate words
  xgettext --force-po --from-code=UTF-8 --language=C++ -k ${keywords[$1]} --add-comments=TRANSLATORS: \
    --sort-by-file --add-location=file --package-name="${package[$1]}" \
    --msgid-bugs-address=dev@corvane.example.org --files-from="$work/files" -o "$work/$1.pot"
}

# lupdate over the desktop program's sources into TS, with further OPTIONS.
# The contexts are the bare class names: lupdate is given no include paths.
desktop_lupdate() {  # TS OPTIONS...
  local ts=$1
  shift
  "$lupdate" -silent -locations none -extensions cpp,h "$@" src/ui -ts "$ts" >/dev/null 2>&1
}

merged_catalogue() {  # DOMAIN PO -> $work/merged.po
  msgmerge --quiet --no-fuzzy-matching --add-location=file --sort-by-file -o "$work/merged.po" "$2" "$work/$1.pot"
}

case "${1:-}" in
  update)
    for domain in "${domains[@]}"; do
      template "$domain"
      for po in "${catalogue_folder[$domain]}"/*.po; do
        merged_catalogue "$domain" "$po"
        msgattrib --no-obsolete --add-location=file --sort-by-file -o "$po" "$work/merged.po"
      done
    done
    for ts in i18n/*.ts; do
      language=$(basename "$ts" .ts)
      desktop_lupdate "$ts" -no-obsolete -source-language zh_CN -target-language "${language#corvane_}"
    done
    ;;
  check)
    failed=0
    for domain in "${domains[@]}"; do
      template "$domain"
      for po in "${catalogue_folder[$domain]}"/*.po; do
        merged_catalogue "$domain" "$po"
        statistics=$(LC_ALL=C msgfmt --statistics -o /dev/null "$work/merged.po" 2>&1)
        obsolete=$(grep -c '^#~ msgid' "$work/merged.po" || true)
        if [[ "$statistics" == *fuzzy* || "$statistics" == *untranslated* || "$obsolete" != 0 ]]; then
          echo "$po: $statistics, $obsolete obsolete"
          msgattrib --untranslated --no-wrap "$work/merged.po" | grep '^msgid "[^"]' || true
          msgattrib --only-obsolete --no-wrap "$work/merged.po" | grep '^#~ msgid' || true
          failed=1
        fi
      done
    done
    for ts in i18n/*.ts; do
      cp "$ts" "$work/check.ts"
      desktop_lupdate "$work/check.ts"
      problems=$(grep -E 'type="(unfinished|vanished|obsolete)"' -B3 "$work/check.ts" | grep -E '<source>|type=' || true)
      if [ -n "$problems" ]; then
        echo "$ts: entries untranslated or no longer in the sources:"
        echo "$problems"
        failed=1
      fi
    done
    if [ "$failed" = 0 ]; then echo "catalogues: complete"; fi
    exit "$failed"
    ;;
  *)
    echo "usage: $0 update | check" >&2
    exit 2
    ;;
esac
