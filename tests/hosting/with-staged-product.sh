#!/usr/bin/env bash
# with-staged-product.sh STAGE COMMAND [ARGUMENT...]
#
# Runs COMMAND where the plug-ins find the product's machine-wide folder ("/opt/Application
# Support", the common application-data folder on Linux) as the build staged it in
# STAGE/"Application Support": the build's factory library and asset archive, whatever this
# machine has installed. It runs in a mount namespace of its own, with an empty /opt of its own,
# so the machine's /opt is neither seen nor touched. Where no private mount namespace can be
# made, COMMAND runs as it is and says so.
set -uo pipefail

if [ "$#" -lt 2 ]; then
    echo "usage: with-staged-product.sh STAGE COMMAND [ARGUMENT...]" >&2
    exit 2
fi
stage=$1
shift
if [ ! -d "$stage/Application Support" ]; then
    echo "with-staged-product.sh: no staged product in $stage" >&2
    exit 1
fi

if unshare --mount --propagation private true 2>/dev/null; then
    exec unshare --mount --propagation private /bin/sh -c '
        mount -t tmpfs -o mode=0755 orvelund-opt /opt &&
        mkdir "/opt/Application Support" &&
        mount --bind "$0" "/opt/Application Support" &&
        exec "$@"' "$stage/Application Support" "$@"
fi
echo "with-staged-product.sh: no private mount namespace here; the plug-ins see this machine's /opt" >&2
exec "$@"
