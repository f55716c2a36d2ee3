#!/usr/bin/env bash
# The embedder accepts a build of exactly the five served files and refuses any other set.
set -euo pipefail
tool=$1
dist=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_refused() {
  local why=$1 folder=$2
  if "$tool" "$folder" "$work/out.cpp" 2>"$work/err"; then
    echo "FAIL: accepted a build with $why" >&2
    exit 1
  fi
  grep -q "front end's build must hold exactly" "$work/err" || { cat "$work/err" >&2; exit 1; }
}

"$tool" "$dist" "$work/assets.cpp"
grep -q '"/index.html", asset_0, ' "$work/assets.cpp"
grep -q '"/assets/core-T3st0003.js", asset_3, ' "$work/assets.cpp"
# The digests: the page API module first, the bundle second.
digest() { echo -n "sha256-$(openssl dgst -sha256 -binary "$1" | base64 -w0)"; }
grep -qF "{\"$(digest "$dist/assets/core-T3st0003.js")\", \"$(digest "$dist/assets/index-T3st0001.js")\"}" "$work/assets.cpp"

cp -r "$dist" "$work/missing" && rm "$work/missing/assets/index-T3st0002.css"
expect_refused "no style sheet" "$work/missing"
cp -r "$dist" "$work/extra" && echo x >"$work/extra/assets/extra-1234.js"
expect_refused "a sixth file" "$work/extra"
cp -r "$dist" "$work/twice" && cp "$dist/assets/core-T3st0003.js" "$work/twice/assets/core-Other000.js"
expect_refused "two page API modules" "$work/twice"
echo "embed-assets checks passed"
