// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Browsing/LibraryFilter.h"

#include "Models/Calculs/LibraryStats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Views/Browsing/PartDesStatistiques.h"
#include "Views/Browsing/ProprietesLues.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

namespace {

// `texte` equals `normalise` (already in NFC) as Unicode text. Texts made of characters below
// U+0300 are their own NFC form and need no normalising.
bool memeTexteNormalise(const QString& texte, const QString& normalise)
{
    // Identical text is settled here, whatever its characters, so a name already stored in NFC is
    // not normalised again.
    if (texte == normalise)
        return true;
    // The first character at U+0300 or above decides. For example, "e" followed by U+0301 stops
    // the scan at the second character, is composed into U+00E9 and then equals a `normalise`
    // holding that single character.
    for (const QChar c : texte)
        if (c.unicode() >= 0x300)
            return texte.normalized(QString::NormalizationForm_C) == normalise;
    // Nothing reached U+0300, so `texte` is its own NFC form and the first comparison was final.
    // This holds only if the caller passes `normalise` in NFC.
    return false;
}

} // namespace

// Names compare as code units here, so two filters whose names differ only in Unicode form are
// unequal even though they let the same photos pass.
bool operator==(const LibraryFilter& a, const LibraryFilter& b)
{
    if (a.cas != b.cas)
        return false;
    switch (a.cas) {
    case LibraryFilter::Cas::status: return a.statut == b.statut;
    case LibraryFilter::Cas::batch:
    case LibraryFilter::Cas::etiquette: return a.nom == b.nom;
    // A payload left in a case that has none is ignored. A new case with a payload needs its own
    // line above, or all its values would compare equal.
    default: return true;
    }
}

// Must agree with operator==: equal filters need equal hashes, so only the payload compared there
// is fed here. The numbers do not follow the order of Cas: batch is second there but feeds 7.
size_t qHash(const LibraryFilter& filtre, size_t seed)
{
    using Cas = LibraryFilter::Cas;
    switch (filtre.cas) {
    case Cas::all: return qHashMulti(seed, 0);
    case Cas::status: return qHashMulti(seed, 1, rawValue(filtre.statut));
    case Cas::missingLocation: return qHashMulti(seed, 2);
    case Cas::missingDate: return qHashMulti(seed, 3);
    case Cas::missingFile: return qHashMulti(seed, 4);
    case Cas::visageIdentifiable: return qHashMulti(seed, 5);
    case Cas::plaqueIdentifiable: return qHashMulti(seed, 6);
    case Cas::batch: return qHashMulti(seed, 7, filtre.nom);
    case Cas::etiquette: return qHashMulti(seed, 8, filtre.nom);
    }
    Q_UNREACHABLE();
    return seed;
}

// A tag is shown exactly as the user wrote it, while a batch name goes through nomAfficheDuLot, so
// the title of a batch is not a key to find it by.
QString LibraryFilter::titre() const
{
    switch (cas) {
    case Cas::status: return libelle(statut);
    case Cas::batch: return nomAfficheDuLot(nom);
    case Cas::etiquette: return nom;
    case Cas::all: return traduire(u"Toutes les photos"_s);
    case Cas::missingLocation: return traduire(u"Sans lieu"_s);
    case Cas::missingDate: return traduire(u"Sans date"_s);
    case Cas::missingFile: return traduire(u"Fichier introuvable"_s);
    case Cas::visageIdentifiable: return traduire(u"Visage identifiable"_s);
    case Cas::plaqueIdentifiable: return traduire(u"Plaque identifiable"_s);
    }
    Q_UNREACHABLE();
    return {};
}

QString LibraryFilter::symbole() const
{
    switch (cas) {
    case Cas::status:
        switch (statut) {
        case PhotoStatus::aTraiter: return u"circle.dashed"_s;
        case PhotoStatus::enAnalyse: return u"arrow.triangle.2.circlepath"_s;
        case PhotoStatus::pret: return u"checkmark.circle.fill"_s;
        case PhotoStatus::exportPartiel: return u"exclamationmark.arrow.circlepath"_s;
        case PhotoStatus::exporte: return u"arrow.up.circle.fill"_s;
        case PhotoStatus::erreur: return u"exclamationmark.triangle.fill"_s;
        }
        // Reached only when `statut` holds none of the enumerators, since each one returns above.
        break;
    case Cas::batch: return u"folder"_s;
    case Cas::etiquette: return u"tag"_s;
    case Cas::all: return u"photo.on.rectangle.angled"_s;
    case Cas::missingLocation: return u"mappin.slash"_s;
    case Cas::missingDate: return u"calendar.badge.exclamationmark"_s;
    case Cas::missingFile: return u"questionmark.folder"_s;
    case Cas::visageIdentifiable: return u"person.crop.square"_s;
    case Cas::plaqueIdentifiable: return u"car"_s;
    }
    Q_UNREACHABLE();
    return {};
}

// Built from raw values and fixed words, so unlike titre() it does not go through traduire().
QString LibraryFilter::description() const
{
    switch (cas) {
    case Cas::status: return u"status("_s + rawValue(statut) + u')';
    case Cas::batch: return u"batch("_s + nom + u')';
    case Cas::etiquette: return u"etiquette("_s + nom + u')';
    case Cas::all: return u"all"_s;
    case Cas::missingLocation: return u"missingLocation"_s;
    case Cas::missingDate: return u"missingDate"_s;
    case Cas::missingFile: return u"missingFile"_s;
    case Cas::visageIdentifiable: return u"visageIdentifiable"_s;
    case Cas::plaqueIdentifiable: return u"plaqueIdentifiable"_s;
    }
    Q_UNREACHABLE();
    return {};
}

bool LibraryFilter::laissePasser(const Photo& photo) const
{
    // The name is normalised again on every call. To test many photos, build one TestDeFiltre and
    // reuse it.
    return TestDeFiltre(*this)(photo);
}

// Keep in step with the TestDeFiltre overload that takes a Photo: a property that a case starts
// reading there has to be added to the same case here.
ProprietesChangees LibraryFilter::proprietesLues() const
{
    using C = Photo::Cle;
    switch (cas) {
    case Cas::status: return proprietes({C::statusRaw});
    case Cas::batch: return proprietes({C::importBatchName});
    case Cas::etiquette: return proprietes({C::etiquettes});
    // Every photo passes without being read, so no property matters.
    case Cas::all: return {};
    case Cas::missingLocation: return proprietes({C::city, C::region, C::country});
    case Cas::missingDate: return proprietes({C::dateTaken, C::dateIsUncertain});
    case Cas::missingFile: return proprietes({C::fileIsMissing});
    case Cas::visageIdentifiable: return proprietes({C::visageIdentifiable});
    case Cas::plaqueIdentifiable: return proprietes({C::plaqueIdentifiable});
    }
    return {};
}

TestDeFiltre::TestDeFiltre(const LibraryFilter& f) : filtre(f)
{
    // Meets the precondition of memeTexteNormalise for both overloads. Only the copy changes; the
    // caller's filter keeps its name as given.
    filtre.nom = filtre.nom.normalized(QString::NormalizationForm_C);
}

bool TestDeFiltre::operator()(const Photo& photo) const
{
    using Cas = LibraryFilter::Cas;
    switch (filtre.cas) {
    case Cas::status: return photo.status() == filtre.statut;
    case Cas::batch: return memeTexteNormalise(photo.importBatchName(), filtre.nom);
    case Cas::etiquette: {
        const QStringList etiquettes = photo.etiquettes();
        for (const QString& etiquette : etiquettes)
            if (memeTexteNormalise(etiquette, filtre.nom))
                return true;
        return false;
    }
    case Cas::all: return true;
    case Cas::missingLocation: return !photo.hasLocation();
    // A photo with a date still passes when that date is marked uncertain.
    case Cas::missingDate: return !photo.dateTaken().has_value() || photo.dateIsUncertain();
    case Cas::missingFile: return photo.fileIsMissing();
    case Cas::visageIdentifiable: return photo.visageIdentifiable();
    case Cas::plaqueIdentifiable: return photo.plaqueIdentifiable();
    }
    return false;
}

// Has to give the same answer as the overload above, so a case changed in one must change in the
// other. The flags are taken as they stand: `sansDate`, for instance, must already count uncertain
// dates.
bool TestDeFiltre::operator()(const PartDesStatistiques& part, const QStringList& etiquettes) const
{
    using Cas = LibraryFilter::Cas;
    switch (filtre.cas) {
    // A raw value that matches no status becomes aTraiter, so that photo passes status(aTraiter)
    // and fails status(pret).
    case Cas::status: return depuisRawValue<PhotoStatus>(part.statut).value_or(PhotoStatus::aTraiter) == filtre.statut;
    case Cas::batch: return memeTexteNormalise(part.lot, filtre.nom);
    case Cas::etiquette:
        // One matching tag is enough; with no tags the loop does not run and the photo is left
        // out.
        for (const QString& etiquette : etiquettes)
            if (memeTexteNormalise(etiquette, filtre.nom))
                return true;
        return false;
    case Cas::all: return true;
    case Cas::missingLocation: return part.sansLieu;
    case Cas::missingDate: return part.sansDate;
    case Cas::missingFile: return part.fichierManquant;
    case Cas::visageIdentifiable: return part.visage;
    case Cas::plaqueIdentifiable: return part.plaque;
    }
    return false;
}
