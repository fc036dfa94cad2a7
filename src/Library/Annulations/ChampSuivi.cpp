// SPDX-License-Identifier: GPL-3.0-or-later
#include "Library/Annulations/ChampSuivi.h"

#include "Library/Annulations/FusionDeListes.h"
#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"

#include <QDateTime>

namespace Annulations {

namespace {

enum class Genre : quint8 { texte, liste, drapeau, texteOptionnel, dateOptionnelle };

bool estDe(const QVariant& v, QMetaType type)
{
    return v.metaType() == type;
}

// Whether the value is one of the kind's values (no value counts for the optional kinds).
bool duGenre(const QVariant& v, Genre genre)
{
    switch (genre) {
    case Genre::texte: return estDe(v, QMetaType::fromType<QString>());
    case Genre::liste: return estDe(v, QMetaType::fromType<QStringList>());
    case Genre::drapeau: return estDe(v, QMetaType::fromType<bool>());
    case Genre::texteOptionnel: return !v.isValid() || estDe(v, QMetaType::fromType<QString>());
    case Genre::dateOptionnelle: return !v.isValid() || estDe(v, QMetaType::fromType<QDateTime>());
    }
    return false;
}

// The kind's value carried by `v`, or an invalid QVariant for no value (a value of another kind
// included).
QVariant present(const QVariant& v, Genre genre)
{
    return duGenre(v, genre) ? v : QVariant();
}

bool egaux(const QVariant& a, const QVariant& b, Genre genre)
{
    const QVariant x = present(a, genre);
    const QVariant y = present(b, genre);
    if (!x.isValid() || !y.isValid())
        return x.isValid() == y.isValid();
    switch (genre) {
    case Genre::texte:
    case Genre::texteOptionnel: return memeTexte(x.toString(), y.toString());
    case Genre::liste: return memeListe(x.toStringList(), y.toStringList());
    case Genre::drapeau: return x.toBool() == y.toBool();
    case Genre::dateOptionnelle: return x.toDateTime() == y.toDateTime();
    }
    return false;
}

QVariant rebaserSelon(const QVariant& courante, const QVariant& reference, const QVariant& cible, Genre genre)
{
    if (!duGenre(courante, genre) || !duGenre(reference, genre) || !duGenre(cible, genre))
        return cible;
    if (genre == Genre::liste)
        return fusionnerListes(courante.toStringList(), reference.toStringList(), cible.toStringList());
    if (egaux(courante, cible, genre) || egaux(courante, reference, genre))
        return cible;
    return courante;
}

ChampSuivi champ(bool dansAutresLangues, Genre genre, std::function<QVariant(Lecture&)> lire,
    std::function<void(Photo&, const QVariant&)> ecrire)
{
    return ChampSuivi{
        dansAutresLangues,
        std::move(lire),
        [genre, ecrire = std::move(ecrire)](Photo& photo, const QVariant& valeur) {
            if (duGenre(valeur, genre))
                ecrire(photo, valeur);
        },
        [genre](const QVariant& a, const QVariant& b) { return egaux(a, b, genre); },
        [genre](const QVariant& courante, const QVariant& reference, const QVariant& cible) {
            return rebaserSelon(courante, reference, cible, genre);
        },
    };
}

// A field that is a property of its own, read and written through the photo's generic access.
ChampSuivi propriete(Photo::Cle cle, Genre genre)
{
    const int index = int(cle);
    return champ(
        false, genre, [index](Lecture& lecture) { return lecture.photo().valeur(index); },
        [index](Photo& photo, const QVariant& valeur) { photo.setValeur(index, valeur); });
}

enum class Entree : quint8 { titre, legende, motsCles };

// The photo's writers of one shared-language sheet. Each one leaves the photo alone when the entry
// already holds the value, and rewrites autresLangues only when its bytes change.
struct EcrituresDeFiche {
    void (Photo::*titre)(const QString&);
    void (Photo::*legende)(const QString&);
    void (Photo::*motsCles)(const QStringList&);
};

EcrituresDeFiche ecrituresDeFiche(MetadataLanguage langue)
{
    switch (langue) {
    case MetadataLanguage::espagnol:
        return {&Photo::setTitreEspagnol, &Photo::setLegendeEspagnol, &Photo::setMotsClesEspagnol};
    case MetadataLanguage::chinois:
        return {&Photo::setTitreChinois, &Photo::setLegendeChinois, &Photo::setMotsClesChinois};
    case MetadataLanguage::allemand:
    case MetadataLanguage::anglais:
    case MetadataLanguage::francais: break;
    }
    return {&Photo::setTitreAllemand, &Photo::setLegendeAllemand, &Photo::setMotsClesAllemand};
}

void poserDansLaFiche(Photo& photo, const EcrituresDeFiche& ecritures, Entree entree, const QVariant& valeur)
{
    switch (entree) {
    case Entree::titre: (photo.*ecritures.titre)(valeur.toString()); return;
    case Entree::legende: (photo.*ecritures.legende)(valeur.toString()); return;
    case Entree::motsCles: (photo.*ecritures.motsCles)(valeur.toStringList()); return;
    }
}

ChampSuivi entreeDeFiche(MetadataLanguage langue, Entree entree)
{
    const Genre genre = entree == Entree::motsCles ? Genre::liste : Genre::texte;
    return champ(
        true, genre,
        [langue, entree](Lecture& lecture) -> QVariant {
            const FicheDeLangue fiche = lecture.fiche(langue);
            switch (entree) {
            case Entree::titre: return fiche.titre;
            case Entree::legende: return fiche.legende;
            case Entree::motsCles: return fiche.motsCles;
            }
            return {};
        },
        [ecritures = ecrituresDeFiche(langue), entree](
            Photo& photo, const QVariant& valeur) { poserDansLaFiche(photo, ecritures, entree, valeur); });
}

} // namespace

Lecture::Lecture(std::shared_ptr<Photo> photo) : photo_(std::move(photo)), donnees_(photo_->autresLangues()) {}

FicheDeLangue Lecture::fiche(MetadataLanguage langue)
{
    if (!autres_)
        autres_ = FicheDeLangue::decoderAutresLangues(donnees_);
    return autres_->value(langue);
}

QList<ChampSuivi> champsDeLangue(MetadataLanguage langue)
{
    Q_ASSERT(langue == MetadataLanguage::allemand || langue == MetadataLanguage::espagnol
        || langue == MetadataLanguage::chinois);
    return {entreeDeFiche(langue, Entree::titre), entreeDeFiche(langue, Entree::legende),
        entreeDeFiche(langue, Entree::motsCles)};
}

const QList<ChampSuivi>& champs()
{
    static const QList<ChampSuivi> table = [] {
        using C = Photo::Cle;
        QList<ChampSuivi> t{
            propriete(C::captionEN, Genre::texte),
            propriete(C::captionFR, Genre::texte),
            propriete(C::titre, Genre::texte),
            propriete(C::titreFR, Genre::texte),
            propriete(C::tagsEN, Genre::liste),
            propriete(C::tagsFR, Genre::liste),
            propriete(C::manualTags, Genre::liste),
            propriete(C::importedTags, Genre::liste),
        };
        for (const MetadataLanguage langue : languesSupplementaires)
            t += champsDeLangue(langue);
        t += QList<ChampSuivi>{
            propriete(C::primaryCategory, Genre::texte),
            propriete(C::secondaryCategory, Genre::texte),
            propriete(C::peopleCountRaw, Genre::texte),
            propriete(C::visageIdentifiable, Genre::drapeau),
            propriete(C::plaqueIdentifiable, Genre::drapeau),
            propriete(C::city, Genre::texte),
            propriete(C::region, Genre::texte),
            propriete(C::country, Genre::texte),
            propriete(C::codePays, Genre::texte),
            propriete(C::geocodeAttempted, Genre::drapeau),
            propriete(C::pseudonym, Genre::texte),
            propriete(C::credit, Genre::texte),
            propriete(C::source, Genre::texte),
            propriete(C::copyright, Genre::texte),
            propriete(C::statusRaw, Genre::texte),
            propriete(C::analysisError, Genre::texteOptionnel),
            propriete(C::lastAnalyzedAt, Genre::dateOptionnelle),
        };
        return t;
    }();
    return table;
}

} // namespace Annulations
