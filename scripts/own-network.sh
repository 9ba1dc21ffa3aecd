#!/bin/sh
# Runs a command in a network namespace of its own, with only loopback up: the program's fixed ports
# there are its own. Fails (and runs nothing) where no new network namespace can be made (not root).
set -eu
exec unshare --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
