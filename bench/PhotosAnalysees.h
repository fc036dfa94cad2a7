// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BancDeVues.h"
#include "Models/Records/Photo.h"

#include <QStringList>

#include <memory>

// The photos of a library the service has analysed, as the benchmarks of windows fill their stores:
// the rows hold what such a library holds, not just a name and a date.
namespace PhotosAnalysees {

using namespace Qt::StringLiterals;

// The keywords of photo `i` in one language: the two every photo carries, then 16 of `mots`.
inline QStringList motsClesDe(int i, const QStringList& communs, const QStringList& mots)
{
    QStringList liste = communs;
    for (int k = 0; k < 16; ++k)
        liste.append(mots.at((i * 7 + k * 3) % mots.size()));
    liste.removeDuplicates();
    return liste;
}

inline const QStringList& motsAnglais()
{
    static const QStringList mots{u"boat"_s, u"fisherman"_s, u"net"_s, u"dawn"_s, u"sea"_s, u"quay"_s, u"rope"_s,
        u"lighthouse"_s, u"gull"_s, u"tide"_s, u"harbour master"_s, u"trawler"_s, u"buoy"_s, u"crate"_s, u"fish"_s,
        u"sky"_s, u"cloud"_s, u"reflection"_s, u"work"_s, u"tradition"_s, u"Atlantic"_s, u"coast"_s, u"mist"_s,
        u"sunrise"_s, u"people"_s, u"outdoors"_s, u"travel"_s, u"summer"_s, u"Europe"_s, u"blue"_s, u"water"_s,
        u"wood"_s, u"hands"_s, u"portrait"_s, u"market"_s, u"auction"_s, u"ice"_s, u"mooring"_s, u"anchor"_s};
    return mots;
}

inline const QStringList& motsFrancais()
{
    static const QStringList mots{u"bateau"_s, u"pêcheur"_s, u"filet"_s, u"aube"_s, u"mer"_s, u"quai"_s, u"corde"_s,
        u"phare"_s, u"goéland"_s, u"marée"_s, u"capitainerie"_s, u"chalutier"_s, u"bouée"_s, u"caisse"_s,
        u"poisson"_s, u"ciel"_s, u"nuage"_s, u"reflet"_s, u"travail"_s, u"tradition"_s, u"Atlantique"_s, u"côte"_s,
        u"brume"_s, u"lever du soleil"_s, u"gens"_s, u"extérieur"_s, u"voyage"_s, u"été"_s, u"Europe"_s, u"bleu"_s,
        u"eau"_s, u"bois"_s, u"mains"_s, u"portrait"_s, u"marché"_s, u"criée"_s, u"glace"_s, u"amarrage"_s,
        u"ancre"_s};
    return mots;
}

inline const QStringList communsAnglais{u"harbour"_s, u"Brittany"_s};
inline const QStringList communsFrancais{u"port"_s, u"Bretagne"_s};

// Photo `i` of a library of analysed photos: titles, captions and keywords in English and French,
// its place, its day and its camera.
inline std::shared_ptr<Photo> photo(int i)
{
    std::shared_ptr<Photo> photo = BancDeVues::photo(i);
    photo->setTitre(u"Fishermen mending their nets on the quay, %1"_s.arg(i % 97));
    photo->setTitreFR(u"Pêcheurs réparant leurs filets sur le quai, %1"_s.arg(i % 97));
    photo->setCaptionEN(u"Concarneau, France: fishermen mend their nets on the quay of the fishing harbour at "
                        u"dawn before the trawlers go out, photo %1 of the series."_s.arg(i));
    photo->setCaptionFR(u"Concarneau, France : des pêcheurs réparent leurs filets sur le quai du port de pêche à "
                        u"l'aube, avant la sortie des chalutiers, photo %1 de la série."_s.arg(i));
    photo->setTagsEN(motsClesDe(i, communsAnglais, motsAnglais()));
    photo->setTagsFR(motsClesDe(i, communsFrancais, motsFrancais()));
    photo->setCity(u"Concarneau"_s);
    photo->setRegion(u"Bretagne"_s);
    photo->setCountry(u"France"_s);
    photo->setCodePays(u"FR"_s);
    photo->setPrimaryCategory(u"ACE"_s);
    photo->setCredit(u"Studio de la Criée"_s);
    photo->setCopyright(u"© Studio de la Criée"_s);
    photo->setDateTaken(QDateTime(QDate(2023, 6, 1).addDays(i / 400), QTime(6, i % 60), Qt::UTC));
    photo->setCameraMake(u"Fabricant"_s);
    photo->setCameraModel(u"Boîtier 24"_s);
    photo->setLensModel(u"24-70 mm f/2.8"_s);
    photo->setFocalLength(u"35 mm"_s);
    photo->setAperture(u"f/5.6"_s);
    photo->setShutterSpeed(u"1/250 s"_s);
    photo->setIso(200 + (i % 4) * 200);
    return photo;
}

} // namespace PhotosAnalysees
