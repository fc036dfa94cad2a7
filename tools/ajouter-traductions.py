#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Adds interface texts to the four translation tables.

Input: tab-separated lines "French<TAB>English<TAB>German<TAB>Spanish<TAB>Chinese" (files given
as arguments, or standard input); "\\n" in a field stands for a line break. Rows whose French key
is already in a table are left as they are; new rows are inserted in code-point order of their key.
"""
import re
import sys
from pathlib import Path

TABLES = ["TableAnglaise.cpp", "TableAllemande.cpp", "TableEspagnole.cpp", "TableChinoise.cpp"]
LIGNE = re.compile(r'^    \{u"((?:[^"\\]|\\.)*)", u"((?:[^"\\]|\\.)*)"\},$')


def echapper(texte: str) -> str:
    return texte.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


def desechapper(texte: str) -> str:
    return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), texte)


def main() -> int:
    dossier = Path(__file__).resolve().parent.parent / "src/Models/Traductions"
    entrees = []
    sources = [open(a, encoding="utf-8") for a in sys.argv[1:]] or [sys.stdin]
    for source in sources:
        for numero, ligne in enumerate(source, 1):
            ligne = ligne.rstrip("\n")
            if not ligne.strip():
                continue
            champs = [c.replace("\\n", "\n") for c in ligne.split("\t")]
            if len(champs) != 5 or not all(champs):
                print(f"{source.name}:{numero}: five non-empty fields expected", file=sys.stderr)
                return 1
            entrees.append(champs)
    for rang, nom in enumerate(TABLES):
        chemin = dossier / nom
        lignes = chemin.read_text(encoding="utf-8").split("\n")
        debut = next(i for i, l in enumerate(lignes) if LIGNE.match(l))
        fin = max(i for i, l in enumerate(lignes) if LIGNE.match(l)) + 1
        paires = {}
        for l in lignes[debut:fin]:
            m = LIGNE.match(l)
            paires[desechapper(m.group(1))] = desechapper(m.group(2))
        for champs in entrees:
            paires.setdefault(champs[0], champs[rang + 1])
        triees = sorted(paires.items(), key=lambda p: [ord(c) for c in p[0]])
        nouvelles = [f'    {{u"{echapper(k)}", u"{echapper(v)}"}},' for k, v in triees]
        chemin.write_text("\n".join(lignes[:debut] + nouvelles + lignes[fin:]), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
