#!/usr/bin/env bash
# ./play --web [--address A] [--port P]: builds the page and serves it. The
# default address is loopback; another (0.0.0.0 for a phone on the same
# network) must be asked for.
set -euo pipefail
cd "$(dirname "$0")/../.."
address=127.0.0.1
port=8080
while (($#)); do
  case "$1" in
    --address | --port)
      if [[ -z ${2:-} ]]; then
        echo "play: $1 needs a value (--address A such as 0.0.0.0, --port P)" >&2
        exit 2
      fi
      if [[ $1 == --address ]]; then address=$2; else port=$2; fi
      shift 2
      ;;
    *) echo "play: unknown flag '$1' for --web (use --address A, --port P)" >&2; exit 2 ;;
  esac
done
# Checked before the build, so a mistyped port costs no waiting (frontends/web/serve.mjs checks it again).
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "play: --port '$port' is not a port number from 1 to 65535" >&2
  exit 2
fi
./tools/install-deps web
./frontends/web/build.sh
if [[ $address != 127.* && $address != localhost && $address != ::1 ]]; then
  echo "play: serving beyond this machine; on the phone open http://<this machine's address>:$port/" >&2
fi
exec node frontends/web/serve.mjs build/web/site --address "$address" --port "$port"
