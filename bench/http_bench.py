#!/usr/bin/env python3
"""HTTP figures of kx_storeapp against nginx on the same machine, in the same run.

Started by bench/run.sh after the release build. Everything runs on loopback, in a private temporary
folder that is removed at the end; the application gets its own HOME and XDG folders, nginx its own
prefix, configuration, pid file and logs.
"""

import argparse
import json
import os
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STATUS_COUNT = 1999
MB = 1024 * 1024
# The paying till: a card payment started every second; its stored list starts short enough that the
# payments of a run never reach the 2000 at which the oldest move to an archive.
PAYMENT_INTERVAL_S = 1.0
PAYMENT_LIMIT = 150
PAYING_STORED = STATUS_COUNT - PAYMENT_LIMIT
STANDIN_WORK_MS = 300


# CPU lists (taskset's form, e.g. "3" or "2,3") for the servers and for wrk; empty: no pinning.
PINNED = {"server": "", "client": ""}


def pinned(command, role):
    """The command under taskset when its role is pinned to CPUs."""
    return ["taskset", "-c", PINNED[role]] + command if PINNED[role] else command


def log(text):
    print(text, file=sys.stderr, flush=True)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def post(port, path, body=b"", timeout=2.0):
    """One POST with Connection: close; returns (status, headers text, body) or None when refused."""
    request = (b"POST " + path.encode() + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
               b"Content-Type: application/json\r\nContent-Length: " + str(len(body)).encode() + b"\r\n\r\n" + body)
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
            s.sendall(request)
            answer = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
    except OSError:
        return None
    head, _, content = answer.partition(b"\r\n\r\n")
    if not head.startswith(b"HTTP/1.1 "):
        return None
    return int(head.split()[1]), head.decode("latin-1"), content


def wait_for(predicate, seconds, step=0.0005):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(step)
    return None


def proc_stat(pid):
    """(utime + stime) in seconds."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def cpu_of(pids):
    total = 0.0
    for pid in pids:
        try:
            total += proc_stat(pid)
        except OSError:
            pass
    return total


def vm_rss(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) * 1024
    return 0


class AppHome:
    """Private folders for one application process, as the end-to-end tests lay them out."""

    def __init__(self, root, name, port, documents_from, extra_env=None):
        self.dir = os.path.join(root, name)
        for folder in ("config/kx_storeapp", "data", "runtime", "Documents"):
            os.makedirs(os.path.join(self.dir, folder), exist_ok=True)
        os.chmod(os.path.join(self.dir, "runtime"), 0o700)
        with open(os.path.join(self.dir, "config/kx_storeapp/preferences.json"), "w") as f:
            json.dump({"http_port": port}, f)
        for name_ in os.listdir(documents_from):
            shutil.copy(os.path.join(documents_from, name_), os.path.join(self.dir, "Documents"))
        self.port = port
        self.extra_env = extra_env or {}

    def env(self):
        env = dict(os.environ)
        env.update(HOME=self.dir, XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                   XDG_DATA_HOME=os.path.join(self.dir, "data"), XDG_RUNTIME_DIR=os.path.join(self.dir, "runtime"),
                   XDG_DOCUMENTS_DIR=os.path.join(self.dir, "Documents"), QT_QPA_PLATFORM="offscreen")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update(self.extra_env)
        return env


def start_app(binary, home, headless=False):
    # The log file in the private data folder keeps every line; standard error goes nowhere, as for a
    # desktop program started without a terminal.
    return subprocess.Popen(pinned([binary] + (["--headless"] if headless else []), "server"), env=home.env(),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


FIRST_FRAME = b"AppWidget: paintEvent(): first frame drawn"


def start_app_watching_window(binary, home):
    """Starts the application with its window; returns the process and an event set once the window's first
    frame is drawn. Standard error is read to its end, so the application never waits on a full pipe."""
    process = subprocess.Popen(pinned([binary], "server"), env=home.env(), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    shown = threading.Event()
    shown.at = None

    def read():
        for line in process.stderr:
            if not shown.is_set() and FIRST_FRAME in line:
                shown.at = time.monotonic()
                shown.set()
    threading.Thread(target=read, daemon=True).start()
    return process, shown


def stop(process, graceful=False):
    """Ends a process this script started. nginx is asked to stop, so that its master takes the worker along."""
    if not process or process.poll() is not None:
        return
    if graceful:
        process.terminate()
        try:
            process.wait(timeout=10)
            return
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)  # its own process group: the master and its worker
    process.kill()
    process.wait()


def server_ok(port):
    answer = post(port, "/x/server_status")
    return answer if answer and answer[0] == 200 and answer[2] == b"server ok" else None


def status_ok(port, body, expected_id):
    answer = post(port, "/T1/transaction_status", body)
    if not answer or answer[0] != 200:
        return None
    try:
        decoded = json.loads(answer[2])
    except ValueError:
        return None
    return answer if decoded.get("id") == expected_id and decoded.get("status") == "success" else None


class Payments(threading.Thread):
    """A POS paying by card once a second on the easyZVT stand-in, and polling each payment until it has
    its result, as a till does."""

    def __init__(self, port):
        super().__init__(daemon=True)
        self.port = port
        self.started = {}   # POS id -> time of its start
        self.finished = {}  # POS id -> time its final result was first seen
        self.refused = 0
        self.failed = 0
        self._halt = threading.Event()

    def finished_between(self, begin, end):
        return sum(1 for at in self.finished.values() if begin <= at < end)

    def stop(self):
        self._halt.set()
        self.join()

    def run(self):
        next_start = time.monotonic()
        number = 0
        while not self._halt.is_set():
            now = time.monotonic()
            if now >= next_start and number < PAYMENT_LIMIT:
                pos_id = f"BENCH-PAY-{number:04d}"
                number += 1
                next_start += PAYMENT_INTERVAL_S
                body = json.dumps({"id": pos_id, "price": 1250, "type": "payment", "cashPoint": 1}).encode()
                answer = post(self.port, "/T1/transaction_start", body)
                if answer and answer[0] == 200 and json.loads(answer[2]).get("status") == "success":
                    self.started[pos_id] = now
                else:
                    self.refused += 1
            for pos_id in list(self.started):
                if pos_id in self.finished:
                    continue
                body = json.dumps({"id": pos_id, "terminalId": "T1", "type": "payment"}).encode()
                answer = post(self.port, "/T1/transaction_status", body)
                status = json.loads(answer[2]).get("status") if answer and answer[0] == 200 else None
                if status and status != "pending":
                    self.finished[pos_id] = time.monotonic()
                    if status != "success":
                        self.failed += 1
            self._halt.wait(0.2)


def header_lines(head):
    return [line for line in head.split("\r\n")[1:] if line]


def nginx_quote(text):
    # Single-quoted nginx string: backslash and quote are escaped; "$" would start a variable.
    if "$" in text:
        raise SystemExit("http_bench: a body with '$' cannot be answered by nginx's return")
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def nginx_config(prefix, port, app_head, status_body):
    """One worker on loopback, answering the two routes with our status codes, bodies and headers."""
    add_headers = []
    content_type = "application/json"
    for line in header_lines(app_head):
        name, _, value = line.partition(":")
        value = value.strip()
        lowered = name.lower()
        if lowered == "content-type":
            content_type = value
        elif lowered in ("content-length", "connection", "date", "server"):
            continue  # nginx writes these itself; "Server" cannot be changed without an extra module
        else:
            add_headers.append(f"        add_header {name} {nginx_quote(value)} always;")
    headers = "\n".join(add_headers)
    return f"""daemon off;
master_process on;
worker_processes 1;
pid {prefix}/nginx.pid;
error_log {prefix}/error.log warn;
events {{ worker_connections 1024; }}
http {{
    client_body_temp_path {prefix}/client_body;
    proxy_temp_path {prefix}/proxy;
    fastcgi_temp_path {prefix}/fastcgi;
    uwsgi_temp_path {prefix}/uwsgi;
    scgi_temp_path {prefix}/scgi;
    # Every request is logged, like the application logs every request.
    access_log {prefix}/access.log;
    server_tokens off;
    keepalive_requests 1000000000;
    keepalive_timeout 75s;
    server {{
        listen 127.0.0.1:{port};
        default_type {nginx_quote(content_type)};
{headers}
        location = /x/server_status {{
            return 200 'server ok';
        }}
        location = /T1/transaction_status {{
            return 200 {nginx_quote(status_body)};
        }}
    }}
}}
"""


def run_wrk(args, port, path, body, seconds, close=False, server_pids=()):
    """One wrk run; with the server's processes also the CPU time they spent per request."""
    env = dict(os.environ, BENCH_BODY=body.decode("latin-1"), BENCH_CLOSE="1" if close else "0")
    cpu_before = cpu_of(server_pids)
    command = pinned(["wrk", f"-t{args.threads}", f"-c{args.connections}", f"-d{seconds}s", "--timeout", "5s",
                      "-s", os.path.join(HERE, "post.lua"), f"http://127.0.0.1:{port}{path}"], "client")
    output = subprocess.run(command, env=env, capture_output=True, text=True, check=True).stdout
    cpu = cpu_of(server_pids) - cpu_before
    match = re.search(r"^BENCH (.*)$", output, re.M)
    if not match:
        raise SystemExit("http_bench: wrk printed no result:\n" + output)
    result = {key: int(value) for key, value in (item.split("=") for item in match.group(1).split())}
    result["rps"] = result["requests"] / (result["duration_us"] / 1e6)
    result["errors"] = sum(result[k] for k in ("connect", "read", "write", "status", "timeout"))
    result["cpu_us"] = cpu * 1e6 / result["requests"] if result["requests"] else 0.0
    return result


def benchmark_medians(binary, repetitions):
    """Median real times of a Google Benchmark program, by benchmark name, in the benchmark's unit."""
    output = subprocess.run([binary, f"--benchmark_repetitions={repetitions}", "--benchmark_format=json",
                             "--benchmark_report_aggregates_only=true"],
                            capture_output=True, text=True, check=True).stdout
    medians = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"].split("/")[0]] = entry["real_time"]
    return medians


def load_text():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def fmt_ms(us):
    return f"{us / 1000:.2f} ms"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--connections", type=int, default=64)
    # One wrk thread: on two cores the load generator and the single-threaded server get a core each.
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--starts", type=int, default=20)
    parser.add_argument("--idle-seconds", type=int, default=60)
    parser.add_argument("--requests", type=int, default=1_000_000, help="requests before the second RSS reading")
    parser.add_argument("--storage-repetitions", type=int, default=5)
    parser.add_argument("--server-cpus", default="",
                        help="CPUs (taskset list) for the applications and nginx, for steadier figures on a busy machine")
    parser.add_argument("--client-cpus", default="", help="CPUs (taskset list) for wrk")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder (logs, configuration)")
    parser.add_argument("--app-binary", help="another build of the application to measure (default: the build's)")
    args = parser.parse_args()
    PINNED.update(server=args.server_cpus, client=args.client_cpus)
    # Stopped from outside, the clean-up below still runs: no application or nginx is left behind.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))

    app_binary = args.app_binary or os.path.join(args.build_dir, "kx_storeapp/kx_storeapp")
    maker = os.path.join(args.build_dir, "bench/bench_make_transactions")
    storage_bench = os.path.join(args.build_dir, "bench/storage_bench")
    status_bench = os.path.join(args.build_dir, "bench/transaction_status_bench")
    dashboard_bench = os.path.join(args.build_dir, "bench/dashboard_bench")
    easyzvt_page_bench = os.path.join(args.build_dir, "bench/easyzvt_page_bench")
    standin = os.path.join(args.build_dir, "tools/easyzvt_standin/easyzvt_standin")
    root = tempfile.mkdtemp(prefix="kx_http_bench.")
    app = headless = nginx = paying = payments = None
    load_before = load_text()
    try:
        documents = os.path.join(root, "documents")
        made = subprocess.run([maker, documents, str(STATUS_COUNT)], capture_output=True, text=True, check=True)
        status_body, expected_id = made.stdout.split("\n")[:2]
        status_body = status_body.encode()

        # Start to first answer: fresh processes on the same stored data, one after the other.
        # The first status answer comes once the stored transactions are read.
        # The window is built while the POS interface already listens; its first frame is timed as well.
        starts_ms, status_starts_ms, window_ms = [], [], []
        start_home = AppHome(root, "starts", free_port(), documents)
        for i in range(args.starts):
            began = time.monotonic()
            process, shown = start_app_watching_window(app_binary, start_home)
            answered = wait_for(lambda: server_ok(start_home.port), 10)
            elapsed = (time.monotonic() - began) * 1000
            found = answered and wait_for(lambda: status_ok(start_home.port, status_body, expected_id), 10)
            status_elapsed = (time.monotonic() - began) * 1000
            drawn = shown.wait(10)
            stop(process)
            if not answered or not found:
                raise SystemExit("http_bench: the application did not answer within 10 s")
            if not drawn:
                raise SystemExit("http_bench: the window was not drawn within 10 s")
            starts_ms.append(elapsed)
            status_starts_ms.append(status_elapsed)
            window_ms.append((shown.at - began) * 1000)
        if starts_ms:
            log(f"start to first answer: {', '.join(f'{ms:.0f}' for ms in starts_ms)} ms")
            log(f"start to first status answer: {', '.join(f'{ms:.0f}' for ms in status_starts_ms)} ms")
            log(f"start to window shown: {', '.join(f'{ms:.0f}' for ms in window_ms)} ms")

        # The application for everything else, with its window as at the till; beside it one without a
        # window, for what the window costs.
        home = AppHome(root, "app", free_port(), documents)
        app = start_app(app_binary, home)
        if not wait_for(lambda: server_ok(home.port), 10) or \
                not wait_for(lambda: status_ok(home.port, status_body, expected_id), 20, 0.05):
            raise SystemExit("http_bench: the application does not answer the status of the stored payment")
        headless_home = AppHome(root, "headless", free_port(), documents)
        headless = start_app(app_binary, headless_home, headless=True)
        if not wait_for(lambda: server_ok(headless_home.port), 10):
            raise SystemExit("http_bench: the application without window does not answer")
        time.sleep(2)
        rss_start = vm_rss(app.pid)
        rss_headless = vm_rss(headless.pid)
        cpu_before = proc_stat(app.pid)
        if args.idle_seconds:
            log(f"idle for {args.idle_seconds} s")
            time.sleep(args.idle_seconds)
        idle_cpu = proc_stat(app.pid) - cpu_before

        # nginx with our headers and bodies.
        _, app_head, _ = server_ok(home.port)
        _, app_status_head, app_status_body = status_ok(home.port, status_body, expected_id)
        prefix = os.path.join(root, "nginx")
        os.makedirs(prefix)
        nginx_port = free_port()
        with open(os.path.join(prefix, "nginx.conf"), "w") as f:
            f.write(nginx_config(prefix, nginx_port, app_head, app_status_body.decode("utf-8")))
        nginx = subprocess.Popen(pinned(["nginx", "-p", prefix, "-e", os.path.join(prefix, "error.log"),
                                         "-c", os.path.join(prefix, "nginx.conf")], "server"),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        if not wait_for(lambda: server_ok(nginx_port), 10):
            raise SystemExit("http_bench: nginx does not answer; see " + os.path.join(prefix, "error.log"))
        _, nginx_head, _ = server_ok(nginx_port)
        _, _, nginx_status_body = post(nginx_port, "/T1/transaction_status", status_body)
        if nginx_status_body != app_status_body:
            raise SystemExit("http_bench: nginx's status body differs from the application's")
        print("Response headers of POST /x/server_status")
        print("  ours : " + " | ".join(header_lines(app_head)))
        print("  nginx: " + " | ".join(header_lines(nginx_head)))
        print(f"transaction_status body: {len(app_status_body)} bytes, id {expected_id} "
              f"(the oldest of {STATUS_COUNT} stored payments)")
        print()

        # Alternating rounds, ours first; a short warm-up for each side is not counted.
        served = 0
        workloads = [("server_status", "/x/server_status", b""),
                     ("transaction_status", "/T1/transaction_status", status_body)]
        results = {}
        for name, path, body in workloads:
            for port in (home.port, headless_home.port, nginx_port):
                warm = run_wrk(args, port, path, body, 2)
                if port == home.port:
                    served += warm["requests"]
            for round_ in range(args.rounds):
                sides = [("ours", home.port), ("headless", headless_home.port), ("nginx", nginx_port)]
                for side, port in sides:
                    pids = {"ours": [app.pid], "headless": [headless.pid]}.get(side) or [nginx.pid] + children(nginx.pid)
                    result = run_wrk(args, port, path, body, args.seconds, server_pids=pids)
                    if side == "ours":
                        served += result["requests"]
                    results.setdefault((name, side), []).append(result)
                    log(f"{name} {side} round {round_ + 1}: {result['rps']:.0f} req/s, p50 {fmt_ms(result['p50_us'])}, "
                        f"p99 {fmt_ms(result['p99_us'])}, server CPU {result['cpu_us']:.1f} us/request, "
                        f"errors {result['errors']}")
        if not status_ok(home.port, status_body, expected_id):
            raise SystemExit("http_bench: the status answer changed during the run")

        # The till at work: window on the dashboard while a card payment finishes about every second on
        # the easyZVT stand-in; status calls against it alternate with the process without window.
        paying_documents = os.path.join(root, "paying-documents")
        made = subprocess.run([maker, paying_documents, str(PAYING_STORED)], capture_output=True, text=True,
                              check=True)
        paying_body, paying_id = made.stdout.split("\n")[:2]
        paying_body = paying_body.encode()
        paying_home = AppHome(root, "paying", free_port(), paying_documents,
                              extra_env={"KX_STANDIN_WORK_MS": str(STANDIN_WORK_MS)})
        subprocess.run([standin, "--install"], env=paying_home.env(), capture_output=True, check=True)
        paying = start_app(app_binary, paying_home)
        if not wait_for(lambda: status_ok(paying_home.port, paying_body, paying_id), 20, 0.05):
            raise SystemExit("http_bench: the paying application does not answer the status of a stored payment")
        payments = Payments(paying_home.port)
        payments.start()
        # The first payments take the queue's pause and the stand-in's first start: not counted.
        time.sleep(4)
        paying_results = {"ours": [], "headless": []}
        for round_ in range(args.rounds):
            for side, port, body in (("ours", paying_home.port, paying_body), ("headless", headless_home.port,
                                                                                status_body)):
                began = time.monotonic()
                result = run_wrk(args, port, "/T1/transaction_status", body, args.seconds,
                                 server_pids=[paying.pid] if side == "ours" else [headless.pid])
                if side == "ours":
                    result["payments"] = payments.finished_between(began, time.monotonic())
                paying_results[side].append(result)
                log(f"transaction_status while paying, {side} round {round_ + 1}: {result['rps']:.0f} req/s, "
                    f"p99 {fmt_ms(result['p99_us'])}, server CPU {result['cpu_us']:.1f} us/request, "
                    f"errors {result['errors']}"
                    + (f", payments finished {result['payments']}" if side == "ours" else ""))
        payments.stop()
        paying_rss = vm_rss(paying.pid)
        paying_seconds = args.rounds * args.seconds
        paying_finished = sum(r["payments"] for r in paying_results["ours"])
        if payments.refused or payments.failed:
            raise SystemExit(f"http_bench: payments refused {payments.refused}, failed {payments.failed}")
        stop(paying)
        paying = None

        # Up to the request count for the memory reading; every fourth chunk opens a connection per request.
        chunk = 0
        while served < args.requests:
            close = chunk % 4 == 3
            path, body = workloads[chunk % 2][1:]
            result = run_wrk(args, home.port, path, body, 5, close=close)
            served += result["requests"]
            chunk += 1
            log(f"requests so far: {served}")
        time.sleep(1)
        rss_after = vm_rss(app.pid)
        stop(app)
        app = None
        stop(headless)
        headless = None
        stop(nginx, graceful=True)
        nginx = None

        storage = {}
        if args.storage_repetitions:
            storage.update(benchmark_medians(storage_bench, args.storage_repetitions))
            storage.update(benchmark_medians(status_bench, args.storage_repetitions))
            storage.update(benchmark_medians(dashboard_bench, args.storage_repetitions))
            storage.update(benchmark_medians(easyzvt_page_bench, args.storage_repetitions))
        load_after = load_text()
    finally:
        if payments and payments.is_alive():
            payments.stop()
        stop(paying)
        stop(app)
        stop(headless)
        stop(nginx, graceful=True)
        if args.keep:
            log("kept " + root)
        else:
            shutil.rmtree(root, ignore_errors=True)

    def median(name, side, key):
        return statistics.median(r[key] for r in results[(name, side)])

    def verdict(ok):
        return "met" if ok else "NOT met"

    rows = []
    # Goals per call: req/s against nginx, p99 latency, and server CPU per request against nginx (None: shown only).
    for name, label, ratio_goal, p99_goal_ms, cpu_goal in (
            ("server_status", "POST /x/server_status", 0.7, 2.0, None),
            ("transaction_status", f"POST /T1/transaction_status ({STATUS_COUNT} stored)", 1.0, 2.0, 1.1)):
        ours_rps, nginx_rps = median(name, "ours", "rps"), median(name, "nginx", "rps")
        ratio = ours_rps / nginx_rps
        errors = sum(r["errors"] for r in results[(name, "ours")] + results[(name, "nginx")])
        rows.append((f"{label}, req/s", f"{ours_rps:,.0f}", f"{nginx_rps:,.0f}", f"{ratio:.2f}",
                     f">= {ratio_goal} x nginx", verdict(ratio >= ratio_goal and errors == 0)))
        rows.append(("  latency p50", fmt_ms(median(name, "ours", "p50_us")), fmt_ms(median(name, "nginx", "p50_us")),
                     f"{median(name, 'ours', 'p50_us') / median(name, 'nginx', 'p50_us'):.2f}", "", ""))
        ours_p99 = median(name, "ours", "p99_us")
        rows.append(("  latency p99", fmt_ms(ours_p99), fmt_ms(median(name, "nginx", "p99_us")),
                     f"{ours_p99 / median(name, 'nginx', 'p99_us'):.2f}", f"<= {p99_goal_ms:g} ms",
                     verdict(ours_p99 <= p99_goal_ms * 1000)))
        ours_cpu, nginx_cpu = median(name, "ours", "cpu_us"), median(name, "nginx", "cpu_us")
        rows.append(("  server CPU time per request", f"{ours_cpu:.1f} us", f"{nginx_cpu:.1f} us",
                     f"{ours_cpu / nginx_cpu:.2f}", f"<= {cpu_goal} x nginx" if cpu_goal else "",
                     verdict(ours_cpu <= cpu_goal * nginx_cpu) if cpu_goal else ""))
        headless_rps = median(name, "headless", "rps")
        rows.append(("  without window, req/s", f"{headless_rps:,.0f}", "", "", "", ""))
        rows.append(("  with window / without", f"{ours_rps / headless_rps:.2f}", "", "", ">= 0.9",
                     verdict(ours_rps >= 0.9 * headless_rps)))
        rows.append(("  without window, latency p99", fmt_ms(median(name, "headless", "p99_us")), "", "", "", ""))
        if errors:
            rows.append(("  errors (all rounds)", str(errors), "", "", "0", "NOT met"))
    paying_rps = statistics.median(r["rps"] for r in paying_results["ours"])
    paying_headless_rps = statistics.median(r["rps"] for r in paying_results["headless"])
    paying_p99 = statistics.median(r["p99_us"] for r in paying_results["ours"])
    paying_errors = sum(r["errors"] for r in paying_results["ours"] + paying_results["headless"])
    rows.append((f"POST /T1/transaction_status, window on the dashboard, paying: req/s", f"{paying_rps:,.0f}", "",
                 "", "", ""))
    rows.append(("  card payments finished while measured", f"{paying_finished} in {paying_seconds} s", "", "",
                 "about 1 per s", verdict(paying_finished >= 0.8 * paying_seconds / PAYMENT_INTERVAL_S)))
    rows.append(("  without window, not paying (same rounds), req/s", f"{paying_headless_rps:,.0f}", "", "", "", ""))
    rows.append(("  paying with window / without", f"{paying_rps / paying_headless_rps:.2f}", "", "", ">= 0.9",
                 verdict(paying_rps >= 0.9 * paying_headless_rps and paying_errors == 0)))
    rows.append(("  latency p99, paying with window", fmt_ms(paying_p99), "", "", "<= 3 ms",
                 verdict(paying_p99 <= 3000)))
    rows.append(("  VmRSS after paying, window shown", f"{paying_rss / MB:.1f} MB", "", "", "<= 60 MB",
                 verdict(paying_rss <= 60 * MB)))
    if starts_ms:
        start_median = statistics.median(starts_ms)
        rows.append((f"start to first answer (median of {args.starts})", f"{start_median:.0f} ms", "", "",
                     "<= 150 ms", verdict(start_median <= 150)))
        rows.append((f"  to first transaction_status answer ({STATUS_COUNT:,} stored)",
                     f"{statistics.median(status_starts_ms):.0f} ms", "", "", "", ""))
        window_median = statistics.median(window_ms)
        rows.append((f"start to window shown (median of {args.starts}, offscreen)", f"{window_median:.0f} ms", "", "",
                     "<= 250 ms", verdict(window_median <= 250)))
    rows.append(("VmRSS after start, window shown", f"{rss_start / MB:.1f} MB", "", "", "<= 60 MB",
                 verdict(rss_start <= 60 * MB)))
    rows.append(("  without window", f"{rss_headless / MB:.1f} MB", "", "", "<= 40 MB",
                 verdict(rss_headless <= 40 * MB)))
    rows.append((f"VmRSS after {served:,} requests, window shown", f"{rss_after / MB:.1f} MB", "", "", "<= 60 MB",
                 verdict(rss_after <= 60 * MB)))
    rows.append(("  growth", f"{(rss_after - rss_start) / MB:+.1f} MB", "", "", "<= 5 MB",
                 verdict(rss_after - rss_start <= 5 * MB)))
    if args.idle_seconds:
        rows.append((f"CPU time idle for {args.idle_seconds} s", f"{idle_cpu:.2f} s", "", "",
                     f"<= {0.1 * args.idle_seconds / 60:.2f} s", verdict(idle_cpu <= 0.1 * args.idle_seconds / 60)))
    for key, label, unit, goal in (("BM_Save1999", "save 1999 transaction-sized elements, all encoded (median)", "ms", 25),
                                   ("BM_Load1999", "load 1999 transactions (median)", "ms", 40),
                                   ("BM_SaveTransactionList1999",
                                    "transactions.json saved again, 1999 stored, texts known (median)", "ms", 25),
                                   ("BM_StatusOfOldest1999", "status query on the queue, oldest of 1999 (median)", "us",
                                    None),
                                   ("BM_StatusOfNewest1999", "status query on the queue, newest of 1999 (median)", "us",
                                    None),
                                   ("BM_OpenDashboard1999",
                                    "dashboard opened until drawn, 1999 stored (median)", "ms", 50),
                                   ("BM_UpdateOneRow1999", "dashboard takes in one changed result, row redrawn (median)", "us",
                                    1000),
                                   ("BM_EasyZvtPageReload", "easyZVT page reload, 86 registry values (median)", "ms",
                                    30)):
        if key in storage:
            rows.append((label, f"{storage[key]:.1f} {unit}", "", "", f"<= {goal} {unit}" if goal else "",
                         verdict(storage[key] <= goal) if goal else ""))

    print(f"kx_storeapp vs nginx: {args.rounds} alternating rounds of {args.seconds} s each, wrk -t{args.threads} "
          f"-c{args.connections}, medians of the rounds")
    pins = (f", servers on CPU {args.server_cpus}" if args.server_cpus else "") + \
        (f", wrk on CPU {args.client_cpus}" if args.client_cpus else "")
    print(f"machine: {os.cpu_count()} cores ({len(os.sched_getaffinity(0))} usable by this run{pins}), "
          f"load average {load_before} before, {load_after} after")
    header = ("measure", "ours", "nginx", "ours/nginx", "goal", "")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(len(header))]
    for row in [header, tuple("-" * w for w in widths)] + rows:
        print("  ".join(str(cell).ljust(widths[i]) if i == 0 else str(cell).rjust(widths[i]) if i < 4
                        else str(cell).ljust(widths[i]) for i, cell in enumerate(row)).rstrip())


if __name__ == "__main__":
    main()
