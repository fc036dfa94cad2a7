// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/SaisieDuLot.h"

#include "Models/Calculs/BatchValues.h"
#include "Models/Texte/ComparaisonDeTextes.h"

#include <QTimeZone>

namespace {

// Carries the batch entry between the form and the photos: fills and reads it language by
// language, condenses it into a list of texts, compares two entries, and works out the edits
// between an initial entry and the present one. English and French go straight to their own
// fields, while the other languages pass through ficheDe() and poserFiche(), which keep empty
// sheets out of `autres`. valeurs() compares nearly all fields with the initial entry, so that a
// value left as it was shared stays absent from the edits. Nothing is kept between calls beyond
// constants.
const QChar separateur(0x1F);

// Trimmed of Unicode white space and line breaks at both ends; absent when nothing is left.
std::optional<QString> nettoyeOuAbsent(const QString& texte)
{
    QString nettoye = texte.trimmed();
    if (nettoye.isEmpty())
        return std::nullopt;
    return nettoye;
}

// Absent when equal to the initial text, else trimmed (possibly empty: it then clears the field).
std::optional<QString> siChange(const QString& texte, const QString& initial)
{
    // The texts are compared before trimming, and white space counts: over an initial "Paris",
    // typing "Paris " is a change and gives "Paris", while erasing it all gives an empty text, not
    // an absent one.
    if (memeTexte(texte, initial))
        return std::nullopt;
    return texte.trimmed();
}

bool memeFiche(const FicheDeLangue& a, const FicheDeLangue& b)
{
    return memeTexte(a.titre, b.titre) && memeTexte(a.legende, b.legende) && memeListe(a.motsCles, b.motsCles);
}

QString drapeau(const std::optional<bool>& valeur)
{
    // Three states need three texts: photos that differ ("-") must not read like a shared false
    // ("0").
    if (!valeur)
        return QStringLiteral("-");
    return *valeur ? QStringLiteral("1") : QStringLiteral("0");
}

const QDateTime& dateDeReference()
{
    // Fixed in UTC, so that one instant written in two time zones lies at the same distance from
    // it.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference;
}

FicheDeLangue ficheDe(const SaisieDuLot& saisie, MetadataLanguage langue)
{
    // A language without a sheet reads as an empty one, and nothing is inserted in the map by
    // reading.
    return saisie.autres.value(langue);
}

void poserFiche(SaisieDuLot& saisie, MetadataLanguage langue, const FicheDeLangue& fiche)
{
    // An empty sheet is removed rather than stored: operator== compares the languages present, so
    // an empty sheet beside none would make two entries with the same content differ.
    if (fiche.estVide())
        saisie.autres.remove(langue);
    else
        saisie.autres.insert(langue, fiche);
}

} // namespace

SaisieDuLot SaisieDuLot::vide()
{
    SaisieDuLot saisie;
    // Taken at the call: two empty entries made at different moments are unequal, since operator==
    // compares `date` even when the day is not imposed.
    saisie.date = QDateTime::currentDateTime();
    return saisie;
}

QString SaisieDuLot::titreDansLaLangue(MetadataLanguage langue) const
{
    switch (langue) {
    case MetadataLanguage::anglais: return titre;
    case MetadataLanguage::francais: return titreFR;
    default: return ficheDe(*this, langue).titre;
    }
}

QString SaisieDuLot::legendeDansLaLangue(MetadataLanguage langue) const
{
    switch (langue) {
    case MetadataLanguage::anglais: return legendeEN;
    case MetadataLanguage::francais: return legendeFR;
    default: return ficheDe(*this, langue).legende;
    }
}

QStringList SaisieDuLot::motsClesDansLaLangue(MetadataLanguage langue) const
{
    switch (langue) {
    case MetadataLanguage::anglais: return motsClesEN;
    case MetadataLanguage::francais: return motsClesFR;
    default: return ficheDe(*this, langue).motsCles;
    }
}

void SaisieDuLot::setTitreDansLaLangue(MetadataLanguage langue, const QString& valeur)
{
    switch (langue) {
    case MetadataLanguage::anglais: titre = valeur; return;
    case MetadataLanguage::francais: titreFR = valeur; return;
    default: {
        // The whole sheet is taken, one part changed and the sheet put back, so that the caption
        // and keywords stay. Setting an empty title on a sheet that held only a title drops the
        // language.
        FicheDeLangue fiche = ficheDe(*this, langue);
        fiche.titre = valeur;
        poserFiche(*this, langue, fiche);
    }
    }
}

void SaisieDuLot::setLegendeDansLaLangue(MetadataLanguage langue, const QString& valeur)
{
    switch (langue) {
    case MetadataLanguage::anglais: legendeEN = valeur; return;
    case MetadataLanguage::francais: legendeFR = valeur; return;
    default: {
        FicheDeLangue fiche = ficheDe(*this, langue);
        fiche.legende = valeur;
        poserFiche(*this, langue, fiche);
    }
    }
}

void SaisieDuLot::setMotsClesDansLaLangue(MetadataLanguage langue, const QStringList& valeur)
{
    switch (langue) {
    case MetadataLanguage::anglais: motsClesEN = valeur; return;
    case MetadataLanguage::francais: motsClesFR = valeur; return;
    default: {
        FicheDeLangue fiche = ficheDe(*this, langue);
        fiche.motsCles = valeur;
        poserFiche(*this, langue, fiche);
    }
    }
}

QStringList SaisieDuLot::signature() const
{
    QStringList s;
    s.reserve(31);
    // Keywords are joined with a control character, not a comma or a space, so that the two
    // keywords "sea" and "sun" do not read like the single keyword "sea sun". With three
    // supplementary languages the texts add up to 6 + 12 + 3 + 1 + 9 = 31.
    s << titre << titreFR << legendeEN << legendeFR << motsClesEN.join(separateur) << motsClesFR.join(separateur);
    s << categorie << categorie2 << origine << ville << region << pays << codePays << restrictions << auteur << credit
      << source << copyright;
    s << drapeau(modele) << drapeau(propriete) << drapeau(editorial);
    // Seconds since the reference: midnight UTC on 2 January 2001 gives "86400". 17 significant
    // digits write a double without loss, so a change of a millisecond still shows.
    s << (imposerDate ? QString::number(double(dateDeReference().msecsTo(date)) / 1000.0, 'g', 17)
                      : QStringLiteral("-"));
    // The fixed list of languages is walked, not `autres`: a language without a sheet still takes
    // its three places, empty, and the texts after it do not shift.
    for (const MetadataLanguage langue : languesSupplementaires) {
        const FicheDeLangue fiche = ficheDe(*this, langue);
        s << fiche.titre << fiche.legende << fiche.motsCles.join(separateur);
    }
    return s;
}

SaisieDuLot SaisieDuLot::sansTextesLibres() const
{
    SaisieDuLot copie = *this;
    // The pointers aim at the copy, so this entry is untouched. Categories, origin, English and
    // French keywords, flags and the day stay in it.
    for (QString* texte : {&copie.titre, &copie.titreFR, &copie.legendeEN, &copie.legendeFR, &copie.contexte,
             &copie.lieuPrecis, &copie.ville, &copie.region, &copie.pays, &copie.codePays, &copie.restrictions,
             &copie.auteur, &copie.credit, &copie.source, &copie.copyright})
        texte->clear();
    // Walks the fixed list rather than the map, because poserFiche() removes a sheet left without
    // keywords and would invalidate an iterator on it.
    for (const MetadataLanguage langue : languesSupplementaires) {
        if (!copie.autres.contains(langue))
            continue;
        poserFiche(copie, langue, FicheDeLangue{QString(), QString(), copie.autres.value(langue).motsCles});
    }
    return copie;
}

BatchValues SaisieDuLot::valeurs(const SaisieDuLot& initiale) const
{
    BatchValues v;
    // The entry's own values; most are replaced below by their comparison with the initial entry.
    v.contextNote = nettoyeOuAbsent(contexte);
    // Like the context note, this is not compared with the initial entry: it is given whenever
    // something is left after trimming, and emptying it gives an absent value, not an empty one.
    v.lieuPrecis = nettoyeOuAbsent(lieuPrecis);
    for (auto it = autres.cbegin(); it != autres.cend(); ++it) {
        DescriptionDuLot description{nettoyeOuAbsent(it->titre), nettoyeOuAbsent(it->legende), {it->motsCles, {}}};
        if (description.titre || description.legende || !it->motsCles.isEmpty())
            v.autresLangues.insert(it.key(), description);
    }

    // From here on, absent means unchanged and empty means erased: with "Lyon" shared at first,
    // leaving it gives nothing, deleting it gives an empty text.
    v.city = siChange(ville, initiale.ville);
    v.region = siChange(region, initiale.region);
    v.country = siChange(pays, initiale.pays);
    v.restrictions = siChange(restrictions, initiale.restrictions);
    v.pseudonym = siChange(auteur, initiale.auteur);
    v.credit = siChange(credit, initiale.credit);
    v.source = siChange(source, initiale.source);
    v.copyright = siChange(copyright, initiale.copyright);
    v.titre = siChange(titre, initiale.titre);
    v.titreFR = siChange(titreFR, initiale.titreFR);
    v.captionEN = siChange(legendeEN, initiale.legendeEN);
    v.captionFR = siChange(legendeFR, initiale.legendeFR);
    v.codePays = siChange(codePays, initiale.codePays);
    // Put in capitals after the comparison, which minds the case: "fr" typed over "FR" counts as a
    // change and gives "FR".
    if (v.codePays)
        v.codePays = v.codePays->toUpper();
    v.motsClesEN = ChangementDeMotsCles::entre(initiale.motsClesEN, motsClesEN);
    v.motsClesFR = ChangementDeMotsCles::entre(initiale.motsClesFR, motsClesFR);
    // A language removed from this entry is no longer in its `autres`, hence the fixed list: its
    // sheet reads as empty here, and a title it had at first comes out as an empty text, that is,
    // erased.
    for (const MetadataLanguage langue : languesSupplementaires) {
        const FicheDeLangue avant = ficheDe(initiale, langue);
        const FicheDeLangue apres = ficheDe(*this, langue);
        DescriptionDuLot description{siChange(apres.titre, avant.titre), siChange(apres.legende, avant.legende),
            ChangementDeMotsCles::entre(avant.motsCles, apres.motsCles)};
        if (!description.estVide())
            v.autresLangues.insert(langue, description);
    }

    // Categories and origin never clear what the photos hold.
    const auto choix = [](const QString& valeur, const QString& initial) -> std::optional<QString> {
        // Unlike siChange(), an empty value gives an absent one, and the choice is returned as it
        // stands, untrimmed.
        if (valeur.isEmpty() || memeTexte(valeur, initial))
            return std::nullopt;
        return valeur;
    };
    v.primaryCategory = choix(categorie, initiale.categorie);
    v.secondaryCategory = choix(categorie2, initiale.categorie2);
    v.sourceNumerique = choix(origine, initiale.origine);

    const auto drapeauChange = [](const std::optional<bool>& valeur, const std::optional<bool>& initial) {
        // An absent flag leaves the photos as they are. True gives true when the photos differed
        // or shared false, and nothing when they already shared true.
        return (!valeur || (initial && *initial == *valeur)) ? std::nullopt : valeur;
    };
    v.modelRelease = drapeauChange(modele, initiale.modele);
    v.propertyRelease = drapeauChange(propriete, initiale.propriete);
    v.editorialOnly = drapeauChange(editorial, initiale.editorial);

    if (imposerDate && date != initiale.date)
        v.jourImpose = date;
    return v;
}

bool operator==(const SaisieDuLot& a, const SaisieDuLot& b)
{
    if (!memeTexte(a.titre, b.titre) || !memeTexte(a.titreFR, b.titreFR) || !memeTexte(a.legendeEN, b.legendeEN)
        || !memeTexte(a.legendeFR, b.legendeFR) || !memeListe(a.motsClesEN, b.motsClesEN)
        || !memeListe(a.motsClesFR, b.motsClesFR))
        return false;
    // Checked before the sheets: below, a language missing from `b` would read as an empty sheet.
    // The map keeps its keys sorted, so the order of typing does not matter.
    if (a.autres.keys() != b.autres.keys())
        return false;
    for (auto it = a.autres.cbegin(); it != a.autres.cend(); ++it)
        if (!memeFiche(*it, b.autres.value(it.key())))
            return false;
    // Takes pointers so that no text is copied, and stops at the first pair that differs.
    const auto memes = [](std::initializer_list<std::pair<const QString*, const QString*>> paires) {
        for (const auto& [x, y] : paires)
            if (!memeTexte(*x, *y))
                return false;
        return true;
    };
    return memes({{&a.contexte, &b.contexte}, {&a.categorie, &b.categorie}, {&a.categorie2, &b.categorie2},
               {&a.origine, &b.origine}, {&a.lieuPrecis, &b.lieuPrecis}, {&a.ville, &b.ville}, {&a.region, &b.region},
               {&a.pays, &b.pays}, {&a.codePays, &b.codePays}})
        && a.imposerDate == b.imposerDate && a.date == b.date && a.modele == b.modele && a.propriete == b.propriete
        && a.editorial == b.editorial
        && memes({{&a.restrictions, &b.restrictions}, {&a.auteur, &b.auteur}, {&a.credit, &b.credit},
            {&a.source, &b.source}, {&a.copyright, &b.copyright}});
}
