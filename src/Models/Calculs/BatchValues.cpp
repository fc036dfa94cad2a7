// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Calculs/BatchValues.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Referentiels/MediaTopics.h"

namespace {
// Foundation's white space: spaces and tabs (Unicode Zs and U+0009), never line breaks.
bool estEspace(QChar c)
{
    // A tab is a control character and not a Zs separator, so it needs its own test. The no-break
    // space U+00A0 is in Zs and counts as a space; '\n' is in neither group and is kept.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Two indexes close in from both ends, and the text is copied once at the end. For a space, "Mont
// Blanc" and a tab (12 characters), debut stops at 1 and fin at 11, so mid(1, 10) keeps the inner
// space. In a blank text debut reaches fin, the second loop does not run, and the result is empty.
QString sansEspacesAutour(const QString& texte)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && estEspace(texte[debut]))
        ++debut;
    while (fin > debut && estEspace(texte[fin - 1]))
        --fin;
    return texte.mid(debut, fin - debut);
}

// A new primary category leaves a second-level secondary category only under itself.
void ajusterLaCategorieSecondaire(Photo& photo, const QString& principale)
{
    const auto& sujets = MediaTopics::parCode();
    const auto sujet = sujets.constFind(photo.secondaryCategory());
    // A secondary code that the table does not know, or that has no parent, is left as it is: only
    // a topic with a parent can contradict the new primary.
    if (sujet == sujets.cend() || sujet->parent.isEmpty())
        return;
    // With a secondary topic whose parent is A, a new primary A keeps it and a new primary B
    // clears it to the empty text.
    if (sujet->parent != principale)
        photo.setSecondaryCategory(QString());
}

// The setter comes as a pointer to member, so one template serves text and boolean fields. An
// absent value makes no call at all, while a present empty text or false is written.
template <class T, class Setter>
void ecrireSiPresent(const std::optional<T>& valeur, Photo& photo, Setter setter)
{
    if (valeur)
        (photo.*setter)(*valeur);
}
} // namespace

bool BatchValues::isEmpty() const
{
    // Pointers avoid copying the optionals. An optional text added to the struct must be listed
    // here as well as written in apply, or a batch that holds only that field would count as
    // empty.
    const std::optional<QString>* textes[] = {&lieuPrecis, &city, &region, &country, &contextNote, &primaryCategory,
        &secondaryCategory, &pseudonym, &credit, &source, &copyright, &genre, &sourceNumerique, &codePays,
        &restrictions, &notes, &titre, &titreFR, &captionEN, &captionFR};
    for (const auto* texte : textes) {
        if (texte->has_value())
            return false;
    }
    // These test presence, not the boolean itself: an optional that holds false is an edit, since
    // it sets the photo's flag to false.
    if (modelRelease || propertyRelease || editorialOnly || exclusive)
        return false;
    if (licenseType || peopleCount || status || dateTaken || jourImpose)
        return false;
    if (!addedTags.isEmpty() || !motsClesEN.estVide() || !motsClesFR.estVide())
        return false;
    for (const DescriptionDuLot& description : autresLangues) {
        if (!description.estVide())
            return false;
    }
    return true;
}

QDateTime combinerJourEtHeure(const QDateTime& jour, const std::optional<QDateTime>& heureDe, const QTimeZone& fuseau)
{
    if (!heureDe || !heureDe->isValid() || !jour.isValid())
        return jour;
    // Both parts must be read in the same zone, because the day depends on it: 22:30 UTC on 1 June
    // is already 00:30 on 2 June at UTC+2.
    const QDate date = jour.toTimeZone(fuseau).date();
    const QTime heure = heureDe->toTimeZone(fuseau).time();
    QDateTime resultat(date, heure, fuseau);
    if (!resultat.isValid()) {
        // A time of day skipped when the clocks go forward is read with the offset in force
        // before the change, as calendars do (02:30 becomes 03:30).
        const QDateTime debutDuJour(date, QTime(0, 0), fuseau);
        // With clocks going from +01:00 to +02:00 at 02:00, midnight still has +01:00, so 02:30 is
        // read as 01:30 UTC, which the zone shows as 03:30. If midnight is not valid either,
        // resultat stays invalid and jour is returned below.
        if (debutDuJour.isValid())
            resultat = QDateTime(date, heure, Qt::OffsetFromUTC, debutDuJour.offsetFromUtc());
    }
    if (!resultat.isValid())
        return jour;
    return resultat.toUTC();
}

// Several steps read what earlier ones wrote, so their order must hold: the primary category goes
// before the secondary, dateTaken before jourImpose, addedTags before the keyword changes, and the
// sheets and both tag lists before updateManualTags.
void BatchValues::apply(Photo& photo, const QTimeZone& fuseau) const
{
    // 1 to 5: the place and the context note.
    ecrireSiPresent(lieuPrecis, photo, &Photo::setLieuPrecis);
    ecrireSiPresent(city, photo, &Photo::setCity);
    ecrireSiPresent(region, photo, &Photo::setRegion);
    ecrireSiPresent(country, photo, &Photo::setCountry);
    ecrireSiPresent(contextNote, photo, &Photo::setContextNote);

    // 6 and 7: the categories.
    if (primaryCategory) {
        photo.setPrimaryCategory(*primaryCategory);
        if (!secondaryCategory)
            ajusterLaCategorieSecondaire(photo, *primaryCategory);
    }
    ecrireSiPresent(secondaryCategory, photo, &Photo::setSecondaryCategory);

    // 8: the added keywords.
    if (!addedTags.isEmpty()) {
        // The additions are cleaned once, then the same list serves the English, French and
        // hand-entered keywords.
        QStringList nettoyes;
        for (const QString& ajout : addedTags) {
            QString propre = sansEspacesAutour(ajout);
            if (!propre.isEmpty())
                nettoyes.append(std::move(propre));
        }
        // Without replaceTags, a photo holding "Paris" that receives "PARIS" and "Lyon" ends with
        // "Paris", "Lyon": the form already on the photo wins.
        photo.setTagsEN(fusionnerAjouts(photo.tagsEN(), nettoyes));
        photo.setTagsFR(fusionnerAjouts(photo.tagsFR(), nettoyes));
        photo.setManualTags(fusionnerAjouts(photo.manualTags(), nettoyes));
    }

    // 9 to 22: the rights, the credits and the people.
    if (licenseType)
        photo.setLicenseTypeRaw(rawValue(*licenseType));
    ecrireSiPresent(pseudonym, photo, &Photo::setPseudonym);
    ecrireSiPresent(credit, photo, &Photo::setCredit);
    ecrireSiPresent(source, photo, &Photo::setSource);
    ecrireSiPresent(copyright, photo, &Photo::setCopyright);
    ecrireSiPresent(genre, photo, &Photo::setGenre);
    ecrireSiPresent(sourceNumerique, photo, &Photo::setSourceNumerique);
    ecrireSiPresent(codePays, photo, &Photo::setCodePays);
    ecrireSiPresent(modelRelease, photo, &Photo::setModelRelease);
    ecrireSiPresent(propertyRelease, photo, &Photo::setPropertyRelease);
    ecrireSiPresent(editorialOnly, photo, &Photo::setEditorialOnly);
    ecrireSiPresent(exclusive, photo, &Photo::setExclusive);
    ecrireSiPresent(restrictions, photo, &Photo::setRestrictions);
    if (peopleCount)
        photo.setPeopleCount(*peopleCount);

    // 23 and 24: the date of capture.
    if (dateTaken) {
        photo.setDateTaken(*dateTaken);
        photo.setDateIsUncertain(false);
    }
    if (jourImpose) {
        // photo.dateTaken() is read after the step above, so when a batch sets both fields the day
        // comes from jourImpose and the time of day from dateTaken.
        photo.setDateTaken(combinerJourEtHeure(*jourImpose, photo.dateTaken(), fuseau));
        photo.setDateIsUncertain(false);
    }

    // 25 to 30: notes, status, English and French titles and captions.
    ecrireSiPresent(notes, photo, &Photo::setNotes);
    if (status)
        photo.setStatus(*status);
    ecrireSiPresent(titre, photo, &Photo::setTitre);
    ecrireSiPresent(titreFR, photo, &Photo::setTitreFR);
    ecrireSiPresent(captionEN, photo, &Photo::setCaptionEN);
    ecrireSiPresent(captionFR, photo, &Photo::setCaptionFR);

    // 31: the sheets of the other languages.
    for (auto it = autresLangues.cbegin(); it != autresLangues.cend(); ++it) {
        const DescriptionDuLot& description = it.value();
        if (description.estVide())
            continue;
        // The sheet is read, changed and stored as a whole, so the parts that the batch leaves
        // absent go back with the values just read.
        FicheDeLangue fiche = photo.fiche(it.key());
        if (description.titre)
            fiche.titre = *description.titre;
        if (description.legende)
            fiche.legende = *description.legende;
        if (!description.motsCles.estVide())
            fiche.motsCles
                = appliquerChangement(fiche.motsCles, description.motsCles.ajouts, description.motsCles.retraits);
        photo.enregistrerFiche(fiche, it.key());
    }

    // 32 and 33: English and French keywords, then the hand-entered ones.
    QList<const ChangementDeMotsCles*> changements{&motsClesEN, &motsClesFR};
    // The loop variable must stay a reference: the list keeps addresses of the map's own values,
    // which would dangle if each description were a copy.
    for (const DescriptionDuLot& description : autresLangues)
        changements.append(&description.motsCles);
    const bool unChangement = std::any_of(
        changements.cbegin(), changements.cend(), [](const ChangementDeMotsCles* c) { return !c->estVide(); });
    // Leaving here keeps the setters below from being called for nothing; hand-entered keywords
    // coming from addedTags were already written above.
    if (!unChangement)
        return;
    // A change in any language leads here, so motsClesEN may be empty; the list is then written
    // back unchanged.
    photo.setTagsEN(appliquerChangement(photo.tagsEN(), motsClesEN.ajouts, motsClesEN.retraits));
    photo.setTagsFR(appliquerChangement(photo.tagsFR(), motsClesFR.ajouts, motsClesFR.retraits));
    QStringList ajouts;
    QStringList retraits;
    for (const ChangementDeMotsCles* changement : changements) {
        // Changes of all languages are pooled. A keyword removed in one language and added in
        // another stays hand-entered, because additions are applied after removals.
        ajouts += changement->ajouts;
        retraits += changement->retraits;
    }
    // This must come last: it checks removals against the keywords the photo now lists. Run
    // earlier, it would still find the removed keywords there and keep them as hand-entered.
    updateManualTags(photo, ajouts, retraits);
}
