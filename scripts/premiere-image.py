#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How long the user waits for the program's window, from the launch to its first drawn frame, to
the first frame with photos (and from the store's opening to it) and to the first frame that shows
the whole photo list, on a library of 100,000 photos.

  scripts/premiere-image.py bench [--build DIR] [--cores 2,3]
      Runs BM_PremiereImageDuProgramme (bench/PhotoStoreBench.cpp) pinned on two cores: the
      program under an X server of its own notes both moments itself (PICTAVO_MARQUES_DE_LANCEMENT),
      for a returning user (premier:0) and for the first launch over an existing library
      (premier:1). Prints the load before and after. With --garder DIR, the returning user's home
      (library and settings) is also copied to DIR, for the capture below.
  scripts/premiere-image.py capture --maison DIR [--build DIR] [--cores 2,3] [--runs 5]
      The same start from a copy of the home DIR, seen from outside as well: the window is looked
      for with xdotool and captured with ImageMagick's import until a capture is not one plain
      colour. Prints, per run, the program's own marks beside the capture's figure, and the
      capture's own latency (the time one capture takes, by which a capture-based figure is late).
      The capture tools run on other cores than the program.

  scripts/premiere-image.py tranches --maison DIR [--premier] [--secondes 20] [--build DIR] [--cores 2,3] [--runs 5]
      The same start from a copy of the home DIR (with --premier, without its settings: a first
      launch over that library), watched for the given seconds (PICTAVO_TRANCHES_DU_LANCEMENT):
      prints the launch marks and every stretch over 16 ms in which the program's main loop was
      held, each at its time from the launch.

  scripts/premiere-image.py comparer --maison DIR --ancien BUILD [--build DIR] [--cores 2,3] [--runs 10]
                            [--secondes 4] [--charge N]
      Starts from copies of the home DIR in turns, the program of --ancien then that of --build, and
      prints per start the load, the store's opening, the first frame, the first photos after the
      store's opening, the whole list painted and the first two stretches over 16 ms, then the
      medians of each build. With --charge N, N busy processes share the program's cores during each
      start (a machine loaded by other work, the same for both programs).

All need Xvfb; capture needs xdotool and import.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def charge():
    return subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()


def bench(args):
    programme = os.path.join(args.build, "bench", "bench_PhotoStoreBench")
    env = dict(os.environ)
    if args.garder:
        env["PICTAVO_BANC_COPIE_DE_LA_MAISON"] = os.path.abspath(args.garder)
    print("load before:", charge(), flush=True)
    statut = subprocess.run(["taskset", "-c", args.cores, programme,
                             "--benchmark_filter=BM_PremiereImageDuProgramme"], env=env).returncode
    print("load after:", charge(), flush=True)
    return statut


class Ecran:
    """An Xvfb server on a display it picks."""

    def __enter__(self):
        self.serveur = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten",
                                         "tcp"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.affichage = ":" + self.serveur.stdout.readline().decode().strip()
        return self

    def __exit__(self, *_):
        self.serveur.terminate()
        self.serveur.wait()


def autres_coeurs(coeurs):
    pris = {int(c) for c in coeurs.split(",")}
    libres = [c for c in range(2, os.cpu_count() or 8) if c not in pris]
    return ",".join(map(str, libres)) or coeurs


def une_capture(affichage, fenetre, coeurs):
    """(seconds the capture took, True when it is not one plain colour)."""
    debut = time.monotonic()
    sortie = subprocess.run(["taskset", "-c", coeurs, "import", "-display", affichage, "-window", fenetre,
                             "-depth", "8", "rgb:-"], capture_output=True).stdout
    duree = time.monotonic() - debut
    if len(sortie) < 3:
        return duree, False
    pixel = sortie[:3]
    return duree, sortie != pixel * (len(sortie) // 3)


def maison_copiee(modele, temporaire, affichage, premier=False, **variables):
    """A fresh copy of the home `modele` in `temporaire` (without its settings when `premier`: a
    first launch over that library) and the program's environment over it, under `affichage`."""
    maison = os.path.join(temporaire, "maison")
    shutil.rmtree(maison, ignore_errors=True)
    shutil.copytree(modele, maison, symlinks=True)
    if premier:
        shutil.rmtree(os.path.join(maison, "config"), ignore_errors=True)
        os.makedirs(os.path.join(maison, "config"))
    return dict(os.environ, DISPLAY=affichage, QT_QPA_PLATFORM="xcb", HOME=maison,
                XDG_DATA_HOME=os.path.join(maison, "donnees"), XDG_CONFIG_HOME=os.path.join(maison, "config"),
                XDG_RUNTIME_DIR=os.path.join(maison, "execution"), DBUS_SESSION_BUS_ADDRESS="disabled:",
                PICTAVO_MARQUES_DE_LANCEMENT="1", **variables)


def capture(args):
    if not args.maison or not os.path.isdir(args.maison):
        sys.exit("capture needs --maison DIR: a home made by `premiere-image.py bench --garder DIR`")
    programme = os.path.join(args.build, "pictavo")
    coeurs_des_captures = autres_coeurs(args.cores)
    print("load before:", charge(), flush=True)
    images, captures, durees = [], [], []
    with Ecran() as ecran, tempfile.TemporaryDirectory() as temporaire:
        for _ in range(args.runs):
            env = maison_copiee(args.maison, temporaire, ecran.affichage)
            journal = open(os.path.join(temporaire, "stderr"), "w+b")
            debut = time.monotonic_ns()
            processus = subprocess.Popen(["taskset", "-c", args.cores, programme], env=env,
                                         stdout=subprocess.DEVNULL, stderr=journal)
            # The window, then the first capture that is not one plain colour.
            fenetre, vue, duree_une = None, None, []
            limite = time.monotonic() + 60
            while time.monotonic() < limite and vue is None:
                if fenetre is None:
                    trouvees = subprocess.run(["taskset", "-c", coeurs_des_captures, "xdotool", "search", "--onlyvisible",
                                               "--name", "Pictavo"], env=dict(os.environ, DISPLAY=ecran.affichage),
                                              capture_output=True, text=True).stdout.split()
                    fenetre = trouvees[0] if trouvees else None
                    continue
                duree, dessinee = une_capture(ecran.affichage, fenetre, coeurs_des_captures)
                duree_une.append(duree)
                if dessinee:
                    vue = (time.monotonic_ns() - debut) / 1e6
            # The program's own marks, once the list is painted.
            marques = {}
            while time.monotonic() < limite and "liste-peinte" not in marques:
                journal.seek(0)
                for ligne in journal.read().decode(errors="replace").splitlines():
                    mots = ligne.split()
                    if len(mots) == 3 and mots[0] == "pictavo-marque":
                        marques[mots[1]] = (int(mots[2]) - debut) / 1e6
                time.sleep(0.05)  # polls a file the program writes; no figure depends on it
            processus.kill()
            processus.wait()
            image = marques.get("premiere-image", float("nan"))
            magasin = marques.get("magasin-ouvert", float("nan"))
            photos = marques.get("premieres-photos", float("nan"))
            liste = marques.get("liste-peinte", float("nan"))
            une = statistics.median(duree_une) * 1e3 if duree_une else float("nan")
            print(f"store open {magasin:7.0f} ms   first frame (program) {image:7.0f} ms   "
                  f"first photos {photos:7.0f} ms ({photos - magasin:5.0f} after the store)   "
                  f"list painted {liste:7.0f} ms   first frame (capture) {vue or float('nan'):7.0f} ms   "
                  f"one capture {une:5.0f} ms", flush=True)
            images.append(image)
            if vue is not None:
                captures.append(vue)
            durees.extend(duree_une)
    if images and captures:
        print(f"median: program {statistics.median(images):.0f} ms, capture {statistics.median(captures):.0f} ms, "
              f"one capture {statistics.median(durees) * 1e3:.0f} ms")
    print("load after:", charge(), flush=True)
    return 0


def tranches(args):
    if not args.maison or not os.path.isdir(args.maison):
        sys.exit("tranches needs --maison DIR: a home made by `premiere-image.py bench --garder DIR`")
    programme = os.path.join(args.build, "pictavo")
    print("load before:", charge(), flush=True)
    with Ecran() as ecran, tempfile.TemporaryDirectory() as temporaire:
        for _ in range(args.runs):
            env = maison_copiee(args.maison, temporaire, ecran.affichage, args.premier,
                                PICTAVO_TRANCHES_DU_LANCEMENT=str(args.secondes))
            debut = time.monotonic_ns()
            processus = subprocess.Popen(["taskset", "-c", args.cores, programme], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                _, erreurs = processus.communicate(timeout=args.secondes + 5)
            except subprocess.TimeoutExpired:
                processus.kill()
                _, erreurs = processus.communicate()
            evenements, longues = [], []
            for ligne in erreurs.decode(errors="replace").splitlines():
                mots = ligne.split()
                if len(mots) == 3 and mots[0] == "pictavo-marque":
                    evenements.append(((int(mots[2]) - debut) / 1e6, mots[1]))
                elif len(mots) == 3 and mots[0] == "pictavo-tranche":
                    fin = (int(mots[1]) - debut) / 1e6
                    longues.append(float(mots[2]))
                    evenements.append((fin, f"stretch of {float(mots[2]):.1f} ms (from {fin - float(mots[2]):.0f} ms)"))
            print(f"run: {len(longues)} stretches over 16 ms, longest {max(longues, default=0):.1f} ms", flush=True)
            for moment, quoi in sorted(evenements):
                print(f"  {moment:8.0f} ms  {quoi}", flush=True)
    print("load after:", charge(), flush=True)
    return 0


def un_lancement(programme, maison, ecran, temporaire, coeurs, secondes, charge):
    """The marks and the stretches of one start of `programme` from a copy of the home `maison`, beside
    `charge` busy processes on the same cores."""
    env = maison_copiee(maison, temporaire, ecran.affichage, PICTAVO_TRANCHES_DU_LANCEMENT=str(secondes))
    occupants = [subprocess.Popen(["taskset", "-c", coeurs, sys.executable, "-c", "while True: pass"])
                 for _ in range(charge)]
    try:
        charge_avant = os.getloadavg()[0]
        debut = time.monotonic_ns()
        processus = subprocess.Popen(["taskset", "-c", coeurs, programme], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            _, erreurs = processus.communicate(timeout=secondes + 5)
        except subprocess.TimeoutExpired:
            processus.kill()
            _, erreurs = processus.communicate()
    finally:
        for occupant in occupants:
            occupant.kill()
            occupant.wait()
    marques, longues = {"charge": charge_avant}, []
    for ligne in erreurs.decode(errors="replace").splitlines():
        mots = ligne.split()
        if len(mots) == 3 and mots[0] == "pictavo-marque":
            marques.setdefault(mots[1], (int(mots[2]) - debut) / 1e6)
        elif len(mots) == 3 and mots[0] == "pictavo-tranche":
            longues.append(float(mots[2]))
    marques["tranches"] = longues
    return marques


def comparer(args):
    if not args.maison or not os.path.isdir(args.maison) or not args.ancien:
        sys.exit("comparer needs --maison DIR and --ancien BUILD")
    programmes = {"old": os.path.join(args.ancien, "pictavo"), "new": os.path.join(args.build, "pictavo")}
    resultats = {nom: [] for nom in programmes}
    nan = float("nan")
    print("load before:", charge(), flush=True)
    with Ecran() as ecran, tempfile.TemporaryDirectory() as temporaire:
        for _ in range(args.runs):
            for nom, programme in programmes.items():
                m = un_lancement(programme, args.maison, ecran, temporaire, args.cores, args.secondes, args.charge)
                m["photos"] = m.get("premieres-photos", nan) - m.get("magasin-ouvert", nan)
                resultats[nom].append(m)
                deux = ", ".join(f"{t:.1f}" for t in m["tranches"][:2])
                print(f"{nom}  load {m['charge']:5.2f}  store {m.get('magasin-ouvert', nan):6.0f} ms  "
                      f"frame {m.get('premiere-image', nan):6.0f} ms  photos {m['photos']:6.0f} ms after the store  "
                      f"list {m.get('liste-peinte', nan):6.0f} ms  first stretches [{deux}] ms", flush=True)
    for nom, liste in resultats.items():
        def mediane(cle, rang=None):
            valeurs = [m[cle][rang] if rang is not None else m.get(cle, nan) for m in liste
                       if rang is None or len(m[cle]) > rang]
            valeurs = [v for v in valeurs if v == v]
            return statistics.median(valeurs) if valeurs else nan
        print(f"median {nom}: frame {mediane('premiere-image'):.0f} ms, photos {mediane('photos'):.0f} ms after the "
              f"store, list {mediane('liste-peinte'):.0f} ms, first stretch {mediane('tranches', 0):.1f} ms, "
              f"second {mediane('tranches', 1):.1f} ms")
    print("load after:", charge(), flush=True)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["bench", "capture", "tranches", "comparer"])
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    parser.add_argument("--cores", default="2,3")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--garder", help="bench: copy the returning user's home to this folder")
    parser.add_argument("--maison", help="capture, tranches, comparer: the home to start from")
    parser.add_argument("--premier", action="store_true", help="tranches: a first launch (the home without its settings)")
    parser.add_argument("--secondes", type=int, default=20, help="tranches, comparer: how long the main loop is watched")
    parser.add_argument("--ancien", help="comparer: the build of the program to compare with (its folder)")
    parser.add_argument("--charge", type=int, default=0, help="comparer: busy processes on the program's cores")
    args = parser.parse_args()
    return {"bench": bench, "capture": capture, "tranches": tranches, "comparer": comparer}[args.mode](args)


if __name__ == "__main__":
    sys.exit(main())
