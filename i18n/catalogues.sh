#!/usr/bin/env bash
# The program's catalogues against its sources.
#   catalogues.sh update-engine   refreshes i18n/*.po from the texts marked in
#                                 the sources outside src/ui (N_, translated,
#                                 translated_plural)
#   catalogues.sh check           changes nothing; fails when a catalogue lacks
#                                 a text of the sources, holds one they no longer
#                                 have, or has an untranslated or fuzzy entry
# The desktop program's catalogues (i18n/*.ts) are refreshed by lupdate, through
# the build's update_translations target.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$source_dir"

engine_template() {
  find src -path src/ui -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort > "$work/files"
  xgettext --force-po --from-code=UTF-8 --language=C++ -k --keyword=N_ --keyword=translated \
    --keyword=translated_plural:1,2 --add-comments=TRANSLATORS: --sort-by-file --add-location=file \
    --package-name=corvane --msgid-bugs-address=dev@corvane.example.org --files-from="$work/files" -o "$work/corvane.pot"
}

merged_engine_catalogue() {  # PO -> $work/merged.po
  msgmerge --quiet --no-fuzzy-matching --add-location=file --sort-by-file -o "$work/merged.po" "$1" "$work/corvane.pot"
}

case "${1:-}" in
  update-engine)
    engine_template
    for po in i18n/*.po; do
      merged_engine_catalogue "$po"
      msgattrib --no-obsolete --add-location=file --sort-by-file -o "$po" "$work/merged.po"
    done
    ;;
  check)
    failed=0
    engine_template
    for po in i18n/*.po; do
      merged_engine_catalogue "$po"
      statistics=$(LC_ALL=C msgfmt --statistics -o /dev/null "$work/merged.po" 2>&1)
      obsolete=$(grep -c '^#~ msgid' "$work/merged.po" || true)
      if [[ "$statistics" == *fuzzy* || "$statistics" == *untranslated* || "$obsolete" != 0 ]]; then
        echo "$po: $statistics, $obsolete obsolete"
        msgattrib --untranslated --no-wrap "$work/merged.po" | grep '^msgid "[^"]' || true
        msgattrib --only-obsolete --no-wrap "$work/merged.po" | grep '^#~ msgid' || true
        failed=1
      fi
    done
    for ts in i18n/*.ts; do
      cp "$ts" "$work/check.ts"
      "$lupdate" -silent -locations none -extensions cpp,h src/ui -ts "$work/check.ts" >/dev/null 2>&1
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
    echo "usage: $0 update-engine | check" >&2
    exit 2
    ;;
esac
