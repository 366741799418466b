"""Two real Syncthing instances sharing one folder, on loopback only.

Run inside a private network namespace (`unshare -n`, with lo brought up): discovery, relays and
NAT are off and each instance has a static 127.0.0.1 address, so nothing ever leaves the machine.
"""
import json
import os
import re
import signal
import subprocess
import time
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "quorvel-shared"


class Instance:
    def __init__(self, root, name, gui_port, listen_port):
        self.name = name
        self.home = os.path.join(root, name, "syncthing")
        self.folder = os.path.join(root, name, "shared")
        self.gui = f"127.0.0.1:{gui_port}"
        self.listen = f"tcp://127.0.0.1:{listen_port}"
        self.api_key = f"quorvel-test-key-{name}"
        self.process = None
        self.device_id = None
        os.makedirs(self.folder, exist_ok=True)

    def generate(self):
        subprocess.run(["syncthing", "generate", f"--home={self.home}", "--no-default-folder"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(self.home, "config.xml")
        tree = ET.parse(path)
        root = tree.getroot()
        options = root.find("options")
        settings = {
            "listenAddress": self.listen, "globalAnnounceEnabled": "false",
            "localAnnounceEnabled": "false", "relaysEnabled": "false", "natEnabled": "false",
            "announceLANAddresses": "false", "stunKeepaliveStartS": "0", "urAccepted": "-1",
            "crashReportingEnabled": "false", "autoUpgradeIntervalH": "0", "reconnectionIntervalS": "5",
        }
        for key, value in settings.items():
            for old in options.findall(key):
                options.remove(old)
            ET.SubElement(options, key).text = value
        gui = root.find("gui")
        gui.find("address").text = self.gui
        key = gui.find("apikey")
        if key is None:
            key = ET.SubElement(gui, "apikey")
        key.text = self.api_key
        tree.write(path)

    def start(self):
        env = dict(os.environ, STNOUPGRADE="1", STNORESTART="1", HOME=os.path.dirname(self.home))
        self.log = open(os.path.join(os.path.dirname(self.home), "syncthing.log"), "w")
        self.process = subprocess.Popen(
            ["syncthing", "serve", f"--home={self.home}", "--no-browser", "--no-restart", "--no-upgrade",
             "--no-default-folder"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)

    def rest(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://{self.gui}{path}", data=data, method=method,
                                         headers={"X-API-Key": self.api_key, "Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=5) as answer:
            text = answer.read()
            return json.loads(text) if text.strip() else None

    def wait_ready(self, deadline):
        while time.time() < deadline:
            try:
                self.device_id = self.rest("GET", "/rest/system/status")["myID"]
                return
            except (OSError, ValueError, KeyError):
                time.sleep(0.2)
        raise RuntimeError(f"Syncthing {self.name} did not start")

    def stop(self):
        if not self.process:
            return
        try:
            self.rest("POST", "/rest/system/shutdown")
        except OSError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            pass
        # The monitor process and its child: end the whole group.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.log.close()


class SyncthingPair:
    """A and B, each with its own shared folder, kept in step with a watcher delay of one second."""

    def __init__(self, root):
        self.a = Instance(root, "a", 18384, 22001)
        self.b = Instance(root, "b", 18385, 22002)

    def __enter__(self):
        for side in (self.a, self.b):
            side.generate()
            side.start()
        deadline = time.time() + 60
        for side in (self.a, self.b):
            side.wait_ready(deadline)
        for side, other in ((self.a, self.b), (self.b, self.a)):
            side.rest("PUT", f"/rest/config/devices/{other.device_id}", {
                "deviceID": other.device_id, "name": other.name, "addresses": [other.listen],
                "autoAcceptFolders": False})
            side.rest("PUT", f"/rest/config/folders/{FOLDER_ID}", {
                "id": FOLDER_ID, "label": "Quorvel", "path": side.folder, "type": "sendreceive",
                "devices": [{"deviceID": side.device_id}, {"deviceID": other.device_id}],
                "fsWatcherEnabled": True, "fsWatcherDelayS": 1, "rescanIntervalS": 10})
        self.wait_connected(deadline)
        return self

    def wait_connected(self, deadline):
        while time.time() < deadline:
            try:
                connections = self.a.rest("GET", "/rest/system/connections")["connections"]
                if connections.get(self.b.device_id, {}).get("connected"):
                    return
            except (OSError, ValueError, KeyError):
                pass
            time.sleep(0.3)
        raise RuntimeError("the two Syncthing instances did not connect")

    def __exit__(self, *exc):
        for side in (self.a, self.b):
            side.stop()
        return False


def in_private_network():
    """True inside a network namespace that has only the loopback device."""
    links = subprocess.run(["ip", "-o", "link"], capture_output=True, text=True).stdout
    names = re.findall(r"^\d+: ([^:@]+)", links, re.M)
    return names == ["lo"]
