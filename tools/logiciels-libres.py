#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the open-source records of the legal notices from the Debian packages the program links.

For each shared library the program and its modules name (their DT_NEEDED entries, read with
readelf: the web view of the sign-in window is a module that the program loads), and for the
header-only libraries compiled into it (COMPILEES_DEDANS), the script finds the Debian package
that holds the library (dpkg -S), its source package and upstream version (dpkg-query) and its
machine-readable copyright file (/usr/share/doc/<package>/copyright). One record is written per
source package: name, version, repository address, licence name, the line naming the rights
holders, and the sonames it covers. The licence texts come from the copyright file, or from
/usr/share/common-licenses where the file points there; identical texts are written once, with
the names of every library they cover.

The result is C++ (src/Views/Aide/LogicielsLibresEnregistres.cpp), compiled into the program.

    tools/logiciels-libres.py [--programme build/pictavo] [--module build/pictavo-connexion-web.so]
                              [--sortie FILE] [--verifier]

--verifier writes nothing and fails when the file on disk differs from what would be written
(a library linked or updated since the file was last written).
"""
import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

RACINE = Path(__file__).resolve().parent.parent
COMMUNES = Path("/usr/share/common-licenses")

# Libraries compiled into the program from their headers, by Debian package.
COMPILEES_DEDANS = ["qcoro-qt6-dev"]

# What a copyright file does not say, or says in a form the notices cannot use, by source package:
# "adresse" the repository (its last piece is the name shown), "nom", "licence" (the licence name
# shown), "titulaires" (the rights holders), "textes" (licence texts: a file of common-licenses,
# or ("extrait", file, first line, last line) for a passage of a file).
PRECISIONS = {
    "qt6-base": {"nom": "Qt Base", "adresse": "https://github.com/qt/qtbase"},
    "qt6-webengine": {"nom": "Qt WebEngine", "adresse": "https://github.com/qt/qtwebengine"},
    "qt6-svg": {"nom": "Qt SVG", "adresse": "https://github.com/qt/qtsvg"},
    "sqlite3": {"nom": "SQLite", "adresse": "https://github.com/sqlite/sqlite"},
    "icu": {"nom": "ICU", "adresse": "https://github.com/unicode-org/icu"},
    "exiv2": {"nom": "Exiv2", "adresse": "https://github.com/Exiv2/exiv2"},
    "libheif": {"nom": "libheif", "adresse": "https://github.com/strukturag/libheif"},
    "cld2": {"nom": "CLD2", "adresse": "https://github.com/CLD2Owners/cld2"},
    "libsecret": {"nom": "libsecret", "adresse": "https://gitlab.gnome.org/GNOME/libsecret"},
    "geonames": {"nom": "geonames", "adresse": "https://gitlab.com/ubports/development/core/geonames"},
    "curl": {"nom": "curl", "adresse": "https://github.com/curl/curl"},
    "pugixml": {"nom": "pugixml", "adresse": "https://github.com/zeux/pugixml"},
    "libssh": {
        "nom": "libssh",
        "adresse": "https://git.libssh.org/projects/libssh.git",
        "titulaires": "2003-2021, Aris Adamantiadis; 2008-2018 Andreas Schneider and others",
    },
    "libraw": {"nom": "LibRaw", "adresse": "https://github.com/LibRaw/LibRaw"},
    "openssl": {"nom": "OpenSSL", "adresse": "https://github.com/openssl/openssl"},
    "glib2.0": {
        "nom": "GLib",
        "adresse": "https://gitlab.gnome.org/GNOME/glib",
        "licence": "LGPL-2.1+",
        "titulaires": "1995-2011 Peter Mattis, Spencer Kimball, Josh MacDonald, Sebastian Wilhelmi and others",
        "textes": ["LGPL-2.1"],
    },
    "qcoro": {"nom": "QCoro", "adresse": "https://github.com/danvratil/qcoro"},
    # The C library and the compiler's runtime ship copyright files in free form.
    "glibc": {
        "nom": "GNU C Library",
        "adresse": "https://sourceware.org/git/glibc.git",
        "licence": "LGPL-2.1+",
        "titulaires": "1991-2015 Free Software Foundation, Inc.",
        "textes": ["LGPL-2.1"],
    },
    "libxcb": {
        "nom": "libxcb",
        "adresse": "https://gitlab.freedesktop.org/xorg/lib/libxcb",
        "licence": "X11",
        "titulaires": "2001-2006 Bart Massey, Jamey Sharp, and Josh Triplett",
        "textes": [
            (
                "extrait",
                "/usr/share/doc/libxcb1/copyright",
                "Copyright (C) 2001-2006 Bart Massey",
                "authors.",
            ),
        ],
    },
    "gcc-12": {
        "nom": "GCC runtime libraries",
        "adresse": "https://gcc.gnu.org/git/gcc.git",
        "licence": "GPL-3+ with GCC Runtime Library Exception 3.1",
        "titulaires": "Free Software Foundation, Inc.",
        "textes": [
            "GPL-3",
            (
                "extrait",
                "/usr/share/doc/gcc-12-base/copyright",
                "GCC RUNTIME LIBRARY EXCEPTION",
                "requirements of the license of GCC.",
            ),
        ],
    },
}

LIGNE_DE_REFERENCE = re.compile(r"/usr/share/common-licenses/([A-Za-z0-9.+_-]+)")


def commande(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def sonames(programme):
    """The shared libraries the program names, in the order readelf gives them."""
    sortie = commande("readelf", "-d", "-W", str(programme))
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", sortie)


def chemins(programme):
    """Where the dynamic linker finds each library of the program."""
    trouves = {}
    for ligne in commande("ldd", str(programme)).splitlines():
        ligne = ligne.strip()
        m = re.match(r"(\S+) => (\S+) \(", ligne)
        if m:
            trouves[m.group(1)] = m.group(2)
            continue
        m = re.match(r"(/\S+) \(", ligne)
        if m:
            trouves[os.path.basename(m.group(1))] = m.group(1)
    return trouves


def paquet_de(chemin):
    """The binary package holding a file, tried under its real path and its merged-/usr twins."""
    reel = os.path.realpath(chemin)
    essais = [chemin, reel]
    for p in list(essais):
        if p.startswith("/usr/"):
            essais.append(p[4:])
        else:
            essais.append("/usr" + p)
    for essai in essais:
        r = subprocess.run(["dpkg", "-S", essai], capture_output=True, text=True)
        if r.returncode == 0:
            return r.stdout.split(":", 1)[0].strip()
    raise SystemExit(f"no package holds {chemin}")


def source_et_version(paquet):
    sortie = commande("dpkg-query", "-W", "-f=${source:Package}\t${source:Upstream-Version}", paquet)
    source, version = sortie.split("\t")
    # Debian's repackaging marks are no part of the upstream version.
    version = re.sub(r"(\+dfsg|\+ds|\+repack|-final)[^-]*$", "", version)
    version = re.sub(r"-final\+dfsg$", "", version)
    return source, version


def paragraphes(texte):
    """The paragraphs of a DEP-5 file, each a dict of field -> value (continuation lines kept)."""
    resultat = []
    for bloc in re.split(r"\n\s*\n", texte):
        champs = {}
        courant = None
        for ligne in bloc.splitlines():
            if ligne.startswith("#"):
                continue
            if ligne[:1] in (" ", "\t") and courant:
                champs[courant] += "\n" + ligne
                continue
            m = re.match(r"([A-Za-z-]+):\s?(.*)$", ligne)
            if m:
                courant = m.group(1)
                champs[courant] = m.group(2)
        if champs:
            resultat.append(champs)
    return resultat


def corps(valeur):
    """The text of a multi-line field below its first line: one leading space off, "." as blank."""
    lignes = valeur.split("\n")[1:]
    sortie = []
    for ligne in lignes:
        ligne = ligne[1:] if ligne[:1] in (" ", "\t") else ligne
        sortie.append("" if ligne.strip() == "." else ligne.rstrip())
    return "\n".join(sortie).strip("\n")


def lire_commune(nom):
    chemin = COMMUNES / nom
    if not chemin.is_file():
        raise SystemExit(f"no licence text {chemin}")
    return chemin.read_text(encoding="utf-8").strip("\n")


def extrait(fichier, debut, fin):
    texte = Path(fichier).read_text(encoding="utf-8")
    i = texte.index(debut)
    j = texte.index(fin, i) + len(fin)
    return texte[i:j].strip("\n")


def texte_de_composante(nom, paragraphes_de_licence, corps_de_fichiers):
    """The licence text of one licence name of a copyright file."""
    texte = paragraphes_de_licence.get(nom)
    if texte is None and corps_de_fichiers:
        texte = corps_de_fichiers
    if texte:
        reference = LIGNE_DE_REFERENCE.search(texte)
        if reference:
            commune = lire_commune(reference.group(1).rstrip(".'\"`"))
            # An exception or a note of its own goes before the licence it changes.
            if re.search(r"exception|special permission", texte, re.IGNORECASE):
                return texte + "\n\n" + commune
            return commune
        return texte
    base = nom.rstrip("+")
    if (COMMUNES / base).is_file():
        return lire_commune(base)
    raise SystemExit(f"no text for the licence {nom}")


def titulaires_de(copyright):
    lignes = [l.strip() for l in copyright.split("\n") if l.strip()]
    propres = []
    for ligne in lignes:
        ligne = re.sub(r"^(copyright\s*)?(©|\(c\))?\s*", "", ligne, flags=re.IGNORECASE)
        propres.append(ligne)
    if not propres:
        return ""
    if len(propres) <= 2:
        return "; ".join(propres)
    return "; ".join(propres[:2]) + " and others"


def fiche(source, version, paquet, bibliotheques):
    precisions = PRECISIONS.get(source, {})
    chemin = Path("/usr/share/doc") / paquet / "copyright"
    texte = chemin.read_text(encoding="utf-8", errors="replace") if chemin.is_file() else ""
    paras = paragraphes(texte) if texte.startswith("Format:") else []
    entete = paras[0] if paras else {}
    fichiers = next((p for p in paras if p.get("Files", "").split() and p["Files"].split()[0] == "*"), {})
    licences_seules = {p["License"].split("\n")[0].strip(): corps(p["License"]) for p in paras if "License" in p and "Files" not in p}

    nom = precisions.get("nom") or entete.get("Upstream-Name", "").strip() or source
    adresse = precisions.get("adresse") or entete.get("Source", "").strip().split("\n")[0]
    licence = precisions.get("licence") or fichiers.get("License", "").split("\n")[0].strip()
    titulaires = precisions.get("titulaires") or titulaires_de(fichiers.get("Copyright", ""))
    if not (licence and titulaires and adresse):
        raise SystemExit(f"{source}: the copyright file lacks a licence, holders or address; add it to PRECISIONS")

    textes = []
    if "textes" in precisions:
        for t in precisions["textes"]:
            textes.append(extrait(*t[1:]) if isinstance(t, tuple) else lire_commune(t))
    else:
        corps_de_fichiers = corps(fichiers.get("License", "")) or None
        for composante in re.split(r"\s+(?:or|and)\s+|,\s*", licence):
            composante = composante.strip("() ")
            if composante:
                textes.append(texte_de_composante(composante, licences_seules, corps_de_fichiers))
    return {
        "source": source,
        "nom": nom,
        "version": version,
        "adresse": adresse,
        "licence": licence,
        "titulaires": titulaires,
        "bibliotheques": bibliotheques,
        "textes": textes,
    }


def nom_affiche(f):
    morceaux = [m for m in f["adresse"].split("/") if m]
    return morceaux[-1] if morceaux else f["nom"]


def collecter(binaires):
    trouves = {}
    noms = []
    for binaire in binaires:
        trouves.update(chemins(binaire))
        noms += [so for so in sonames(binaire) if so not in noms]
    par_source = {}
    ordre = []
    for so in noms:
        if so not in trouves:
            raise SystemExit(f"ldd does not find {so}")
        paquet = paquet_de(trouves[so])
        source, version = source_et_version(paquet)
        if source not in par_source:
            par_source[source] = {"paquet": paquet, "version": version, "bibliotheques": []}
            ordre.append(source)
        par_source[source]["bibliotheques"].append(so)
    for paquet in COMPILEES_DEDANS:
        source, version = source_et_version(paquet)
        if source not in par_source:
            par_source[source] = {"paquet": paquet, "version": version, "bibliotheques": []}
            ordre.append(source)
    fiches = [fiche(s, par_source[s]["version"], par_source[s]["paquet"], par_source[s]["bibliotheques"]) for s in ordre]
    fiches.sort(key=lambda f: f["nom"].casefold())
    # One entry per distinct text, labelled with the libraries it covers, in record order.
    entrees = []
    for f in fiches:
        for texte in f["textes"]:
            existante = next((e for e in entrees if e["texte"] == texte), None)
            if existante is None:
                entrees.append({"noms": [nom_affiche(f)], "texte": texte})
            elif nom_affiche(f) not in existante["noms"]:
                existante["noms"].append(nom_affiche(f))
    return fiches, entrees


def chaine(texte):
    """A C++ UTF-16 literal of the text."""
    echappe = texte.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "    ")
    # Other control characters (form feeds) as three-digit octal escapes.
    echappe = re.sub(r"[\x00-\x08\x0b-\x1f\x7f]", lambda m: "\\%03o" % ord(m.group(0)), echappe)
    lignes = echappe.split("\n")
    if len(lignes) == 1:
        return f'u"{lignes[0]}"_s'
    morceaux = [f'u"{l}\\n"' for l in lignes[:-1]] + [f'u"{lignes[-1]}"']
    return "QString::fromUtf16(\n            " + "\n            ".join(morceaux) + ")"


def ecrire(fiches, entrees):
    sortie = [
        "// SPDX-License-Identifier: GPL-3.0-or-later",
        "// Written by tools/logiciels-libres.py from the Debian copyright files of the libraries the",
        "// program links; run it again after a change of libraries rather than editing this file.",
        '#include "Views/Aide/LogicielsLibres.h"',
        "",
        "using namespace Qt::StringLiterals;",
        "",
        "// clang-format off",
        "const QList<LogicielLibre>& LogicielsLibres::enregistres()",
        "{",
        "    static const QList<LogicielLibre> liste{",
    ]
    for f in fiches:
        bibliotheques = ", ".join(chaine(b) for b in f["bibliotheques"])
        sortie.append(
            f"        {{{chaine(f['nom'])}, {chaine(f['version'])}, {chaine(f['adresse'])}, "
            f"{chaine(f['licence'])}, {chaine(f['titulaires'])}, {{{bibliotheques}}}}},"
        )
    sortie += ["    };", "    return liste;", "}", "", "const QList<EntreeDeLicence>& LogicielsLibres::licences()", "{"]
    sortie.append("    static const QList<EntreeDeLicence> liste{")
    for e in entrees:
        sortie.append(f"        {{{chaine(', '.join(e['noms']))},")
        sortie.append(f"            {chaine(e['texte'])}}},")
    sortie += ["    };", "    return liste;", "}", "// clang-format on", ""]
    return "\n".join(sortie)


def main():
    analyse = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    analyse.add_argument("--programme", default=str(RACINE / "build" / "pictavo"))
    analyse.add_argument("--module", action="append",
        help="a module the program loads (repeatable); by default the sign-in window's web view")
    analyse.add_argument("--sortie", default=str(RACINE / "src/Views/Aide/LogicielsLibresEnregistres.cpp"))
    analyse.add_argument("--verifier", action="store_true")
    options = analyse.parse_args()
    modules = options.module or [str(Path(options.programme).parent / "pictavo-connexion-web.so")]
    fiches, entrees = collecter([options.programme] + modules)
    contenu = ecrire(fiches, entrees)
    sortie = Path(options.sortie)
    if options.verifier:
        if not sortie.is_file() or sortie.read_text(encoding="utf-8") != contenu:
            print(f"{sortie} is not up to date: run {Path(__file__).name} again", file=sys.stderr)
            return 1
        return 0
    sortie.write_text(contenu, encoding="utf-8")
    print(f"{len(fiches)} libraries, {len(entrees)} licence texts -> {sortie}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
