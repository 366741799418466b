"""Two settings stores share their lists through two folders real Syncthing instances keep in step.

Each side runs `quorvel sync` in a loop until both export the same lists, and at last an open window
takes in the other side's change by itself; every step must converge within 20 s. Runs itself inside a private network namespace; exits 77 (skipped) without syncthing,
unshare or root.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from syncthing_pair import SyncthingPair, in_private_network  # noqa: E402

LIMIT_S = 20.0


class Store:
    def __init__(self, program, root, name, folder):
        self.program = program
        self.name = name
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(root, name, "config"), QT_QPA_PLATFORM="offscreen")
        self.scratch = os.path.join(root, name)
        self.run("share", "--folder", folder, "--name", name)

    def run(self, *args):
        done = subprocess.run([self.program, *args], env=self.env, capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise AssertionError(f"{self.name}: quorvel {' '.join(args)} failed: {done.stderr}")
        return done

    def lists(self):
        path = os.path.join(self.scratch, "out.json")
        self.run("export-list", path)
        with open(path, encoding="utf-8") as file:
            return json.load(file)

    def change(self, edit):
        lists = self.lists()
        edit(lists)
        path = os.path.join(self.scratch, "in.json")
        with open(path, "w", encoding="utf-8") as file:
            json.dump(lists, file)
        self.run("import-list", path)


def family(lists):
    return {entry["Name"]: entry for entry in lists.get("Family", [])}


def within_limit(what, attempt):
    """Calls attempt until it gives something; returns the seconds taken and what it gave."""
    start = time.time()
    while time.time() - start < LIMIT_S:
        result = attempt()
        if result:
            taken = time.time() - start
            print(f"{what}: converged in {taken:.1f} s", flush=True)
            return taken, result
        time.sleep(0.3)
    raise AssertionError(f"{what}: not converged within {LIMIT_S} s")


def converge(what, a, b, expected):
    """Both sync until they show the same lists and `expected` holds; returns the seconds taken."""
    warnings = []

    def attempt():
        for side in (a, b):
            warnings.append(side.run("sync").stderr)
        shown = a.lists()
        return shown == b.lists() and expected(family(shown))

    return within_limit(what, attempt)[0], "".join(warnings)


def window_takes_in(program, anna, ben):
    """Anna's open window brings in Ben's change by itself (its folder watcher or its poll)."""
    window = subprocess.Popen([program, "--no-splash"], env=anna.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        ben.change(lambda l: family(l)["Mom"].update(Likes="Tea"))
        ben.run("sync")
        return within_limit("open window", lambda: family(anna.lists())["Mom"].get("Likes") == "Tea")[0]
    finally:
        window.terminate()
        window.wait(timeout=30)


def scenario(program, root):
    with SyncthingPair(root) as pair:
        anna = Store(program, root, "a", pair.a.folder)
        ben = Store(program, root, "b", pair.b.folder)
        taken = []

        anna.change(lambda l: l.setdefault("Family", []).extend(
            [{"Name": "Mom", "Present": "Shoes"}, {"Name": "Dad", "Present": "Razors"}]))
        taken.append(converge("create", anna, ben, lambda f: set(f) == {"Mom", "Dad"})[0])

        anna.change(lambda l: family(l)["Mom"].update(Present="Boots"))
        ben.change(lambda l: family(l)["Mom"].update(Cost="$89"))
        taken.append(converge("concurrent edits", anna, ben,
                              lambda f: f["Mom"]["Present"] == "Boots" and f["Mom"]["Cost"] == "$89")[0])

        anna.change(lambda l: family(l)["Dad"].update(Status="Bought"))
        seconds, _ = converge("claim", anna, ben, lambda f: f["Dad"].get("StatusBy") == "a")
        taken.append(seconds)

        anna.change(lambda l: family(l)["Mom"].update(Status="Bought"))
        ben.change(lambda l: family(l)["Mom"].update(Status="Ordered"))
        seconds, warnings = converge("two claims at once", anna, ben,
                                     lambda f: f["Mom"]["Status"] in ("Bought", "Ordered"))
        taken.append(seconds)
        assert "claimed more than once" in warnings, warnings

        anna.change(lambda l: l.update(Family=[e for e in l["Family"] if e["Name"] != "Dad"]))
        ben.change(lambda l: family(l)["Dad"].update(Present="Shaver"))
        taken.append(converge("delete against edit", anna, ben, lambda f: "Mom" in f)[0])
        taken.append(window_takes_in(program, anna, ben))
        print(f"convergence: max {max(taken):.1f} s, all {', '.join(f'{t:.1f}' for t in taken)} s")


def main():
    program = sys.argv[1]
    if not in_private_network():
        missing = [tool for tool in ("syncthing", "unshare", "ip") if not shutil.which(tool)]
        if missing or os.geteuid() != 0:
            print(f"skipped: needs {', '.join(missing) or 'root'} for a private network with two Syncthing instances")
            return 77
        inner = f"ip link set lo up && exec /usr/bin/python3 {sys.argv[0]} {program}"
        return subprocess.run(["unshare", "-n", "sh", "-c", inner]).returncode
    with tempfile.TemporaryDirectory(prefix="quorvel-sync-") as root:
        scenario(program, root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
