#!/usr/bin/env bash
# ./play --web [--address A] [--port P]: builds the page and serves it. The
# default address is loopback; another (0.0.0.0 for a phone on the same
# network) must be asked for.
set -euo pipefail
cd "$(dirname "$0")/.."
address=127.0.0.1
port=8080
while (($#)); do
  case "$1" in
    --address) address=${2:?--address needs an address, such as 0.0.0.0}; shift 2 ;;
    --port) port=${2:?--port needs a number}; shift 2 ;;
    *) echo "play: unknown flag '$1' for --web (use --address A, --port P)" >&2; exit 2 ;;
  esac
done
./tools/install-deps web
./web/build.sh
if [[ $address != 127.* && $address != localhost && $address != ::1 ]]; then
  echo "play: serving beyond this machine; on the phone open http://<this machine's address>:$port/" >&2
fi
exec node web/serve.mjs build/web/site --address "$address" --port "$port"
