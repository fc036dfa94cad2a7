// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeDuLot.h"

#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"
#include "Views/Inspector/SourceDuResume.h"

namespace {

// Reduces a list of photos to what they share: a text or switch keeps its value while the photos
// agree and loses it for good at the first difference, while keyword lists shrink to their common
// words. commencer() copies the first photo, ajouter() narrows the result by one more, and
// terminer() notes the first photo and derives the form's values, in that order. Photos are read
// through SourceDuResume; the overloads taking a Photo wrap it in PhotoResumee. The two static
// field tables give the indexes that the summary and its sources share.
void intersecter(std::optional<QString>& commun, const QString& valeur)
{
    if (commun && !memeTexte(*commun, valeur))
        commun.reset();
}

bool porteDuTexte(const QString& titre, const QString& legende, const QStringList& motsCles)
{
    return !titre.isEmpty() || !legende.isEmpty() || !motsCles.isEmpty();
}

// A photo object read through its observed getters.
class PhotoResumee final : public SourceDuResume {
public:
    // Keeps a reference and no ownership: the photo must outlive the wrapper, which here is a
    // temporary living for one call.
    explicit PhotoResumee(const Photo& p) : objet(p) {}
    QString texte(qsizetype champ) const override { return (objet.*ResumeDuLot::champsTexte()[champ].propriete)(); }
    bool texteEgal(qsizetype champ, const QString& valeur) const override { return memeTexte(valeur, texte(champ)); }
    bool drapeau(qsizetype champ) const override { return (objet.*ResumeDuLot::champsBooleens()[champ].propriete)(); }
    bool dateIncertaine() const override { return objet.dateIsUncertain(); }
    std::optional<QDateTime> date() const override { return objet.dateTaken(); }
    QStringList motsClesEN() const override { return objet.tagsEN(); }
    QStringList motsClesFR() const override { return objet.tagsFR(); }
    void garderLesMotsCommuns(QStringList& communs, bool francais) const override
    {
        ResumeDuLot::garderCommuns(communs, francais ? objet.tagsFR() : objet.tagsEN());
    }
    QByteArray autresLangues() const override { return objet.autresLangues(); }
    QUuid identifiant() const override { return objet.identifier(); }
    bool introuvable() const override { return objet.fileIsMissing(); }
    // noterLaPhoto() records a missing file only for a source that gives an object here.
    const Photo* photo() const override { return &objet; }

private:
    const Photo& objet;
};

// The positions in ResumeDuLot::champsTexte() of the English and French titles and captions.
constexpr qsizetype champTitre = 0;
// Tied to the row order of champsTexte(): noterLesLangues() reads by these positions, so a row
// inserted above captionFR there would make it test the wrong field.
constexpr qsizetype champTitreFR = 1;
constexpr qsizetype champLegendeEN = 2;
constexpr qsizetype champLegendeFR = 3;

} // namespace

// Each row ties a Photo getter to the form member and the Photo::Cle number of the same field. The
// row's position is also its index in `textes` and the argument of SourceDuResume::texte(), so
// every source must follow this order.
const QList<ResumeDuLot::ChampTexte>& ResumeDuLot::champsTexte()
{
    using C = Photo::Cle;
    static const QList<ChampTexte> champs{
        {&Photo::titre, &SaisieDuLot::titre, int(C::titre)},
        {&Photo::titreFR, &SaisieDuLot::titreFR, int(C::titreFR)},
        {&Photo::captionEN, &SaisieDuLot::legendeEN, int(C::captionEN)},
        {&Photo::captionFR, &SaisieDuLot::legendeFR, int(C::captionFR)},
        {&Photo::city, &SaisieDuLot::ville, int(C::city)},
        {&Photo::region, &SaisieDuLot::region, int(C::region)},
        {&Photo::country, &SaisieDuLot::pays, int(C::country)},
        {&Photo::codePays, &SaisieDuLot::codePays, int(C::codePays)},
        {&Photo::restrictions, &SaisieDuLot::restrictions, int(C::restrictions)},
        {&Photo::pseudonym, &SaisieDuLot::auteur, int(C::pseudonym)},
        {&Photo::credit, &SaisieDuLot::credit, int(C::credit)},
        {&Photo::source, &SaisieDuLot::source, int(C::source)},
        {&Photo::copyright, &SaisieDuLot::copyright, int(C::copyright)},
        {&Photo::primaryCategory, &SaisieDuLot::categorie, int(C::primaryCategory)},
        {&Photo::secondaryCategory, &SaisieDuLot::categorie2, int(C::secondaryCategory)},
        {&Photo::sourceNumerique, &SaisieDuLot::origine, int(C::sourceNumerique)},
    };
    return champs;
}

// Same scheme for the switches: the row's position is the index in `booleens` and the argument of
// drapeau().
const QList<ResumeDuLot::ChampBooleen>& ResumeDuLot::champsBooleens()
{
    using C = Photo::Cle;
    static const QList<ChampBooleen> champs{
        {&Photo::modelRelease, &SaisieDuLot::modele, int(C::modelRelease)},
        {&Photo::propertyRelease, &SaisieDuLot::propriete, int(C::propertyRelease)},
        {&Photo::editorialOnly, &SaisieDuLot::editorial, int(C::editorialOnly)},
    };
    return champs;
}

// Intersects in place, keeping the order and spelling of `communs`, hence those of the first
// photo: {"Mer", "Ciel"} against {"mer"} leaves {"Mer"}.
void ResumeDuLot::garderCommuns(QStringList& communs, const QStringList& motsCles)
{
    if (communs.isEmpty())
        return;
    // The same spelling is the usual case, and needs no folding.
    communs.removeIf([&motsCles](const QString& motCle) {
        return !motsCles.contains(motCle) && !contientSansCasse(motsCles, motCle);
    });
}

std::optional<QDateTime> ResumeDuLot::jourDe(const Photo& photo)
{
    // Tested first so that the date is not read when it would be dropped.
    if (photo.dateIsUncertain())
        return std::nullopt;
    return jourDe(false, photo.dateTaken());
}

std::optional<QDateTime> ResumeDuLot::jourDe(bool dateIncertaine, const std::optional<QDateTime>& date)
{
    if (dateIncertaine || !date)
        return std::nullopt;
    // Cut to the start of the local day, so that photos taken at 09:10 and 17:45 of one day
    // compare equal.
    return date->toLocalTime().date().startOfDay();
}

ResumeDuLot ResumeDuLot::resumer(const QList<std::shared_ptr<Photo>>& photos)
{
    // front() below needs at least one photo; an empty selection gets a default summary.
    if (photos.isEmpty())
        return ResumeDuLot();
    ResumeDuLot resume = commencer(*photos.front());
    for (qsizetype i = 1; i < photos.size(); ++i)
        resume.ajouter(*photos.at(i));
    resume.terminer(*photos.front());
    return resume;
}

ResumeDuLot ResumeDuLot::commencer(const Photo& premiere)
{
    return commencer(PhotoResumee(premiere));
}

void ResumeDuLot::terminer(const Photo& premiere)
{
    terminer(PhotoResumee(premiere));
}

void ResumeDuLot::ajouter(const Photo& photo)
{
    ajouter(PhotoResumee(photo));
}

ResumeDuLot ResumeDuLot::commencer(const SourceDuResume& premiere)
{
    ResumeDuLot resume;
    resume.textes.reserve(champsTexte().size());
    // An empty text of the first photo is stored as an empty string, a value the others can share;
    // nullopt is kept for texts that differ.
    for (qsizetype i = 0; i < champsTexte().size(); ++i)
        resume.textes.append(premiere.texte(i));
    for (qsizetype i = 0; i < champsBooleens().size(); ++i)
        resume.booleens.append(premiere.drapeau(i));
    resume.premiereDate = premiere.date();
    // No day with `differents` false means uncertain or undated so far: a second undated photo
    // still agrees, a dated one does not.
    resume.jour = Jour{false, jourDe(premiere.dateIncertaine(), resume.premiereDate)};
    resume.motsClesEN = premiere.motsClesEN();
    resume.motsClesFR = premiere.motsClesFR();
    const QMap<MetadataLanguage, FicheDeLangue> fiches = fichesDe(premiere);
    // A language without a sheet still gets an entry, with empty texts, because ajouter() walks
    // only the entries made here.
    for (const MetadataLanguage langue : languesSupplementaires) {
        const FicheDeLangue fiche = fiches.value(langue);
        resume.autres.insert(langue, AutreLangue{fiche.titre, fiche.legende, fiche.motsCles});
    }
    resume.autresSansRien = fiches.isEmpty();
    return resume;
}

void ResumeDuLot::terminer(const SourceDuResume& premiere)
{
    // The first photo's languages are noted last, as they were before the others were merged.
    noterLaPhoto(premiere, fichesDe(premiere));
    // Derived from the merged fields, so it is out of date after a further ajouter() until
    // terminer() runs again.
    commune = calculerCommune();
}

QMap<MetadataLanguage, FicheDeLangue> ResumeDuLot::fichesDe(const SourceDuResume& photo)
{
    const QByteArray donnees = photo.autresLangues();
    return donnees.isEmpty() ? QMap<MetadataLanguage, FicheDeLangue>() : FicheDeLangue::decoderAutresLangues(donnees);
}

void ResumeDuLot::ajouter(const SourceDuResume& photo)
{
    const qsizetype nombreDeTextes = std::min(textes.size(), champsTexte().size());
    // A text already lost is not read again from the photo.
    for (qsizetype i = 0; i < nombreDeTextes; ++i)
        if (textes[i] && !photo.texteEgal(i, *textes[i]))
            textes[i].reset();
    const qsizetype nombreDeDrapeaux = std::min(booleens.size(), champsBooleens().size());
    for (qsizetype i = 0; i < nombreDeDrapeaux; ++i)
        if (booleens[i] && *booleens[i] != photo.drapeau(i))
            booleens[i].reset();
    // The flag is needed besides the empty day: after 3 May and 4 May the day is empty, and
    // without the flag an undated photo would seem to match it.
    if (!jour.differents && jour.jour != jourDe(photo.dateIncertaine(), photo.date()))
        jour = Jour{true, std::nullopt};
    if (!motsClesEN.isEmpty())
        photo.garderLesMotsCommuns(motsClesEN, false);
    if (!motsClesFR.isEmpty())
        photo.garderLesMotsCommuns(motsClesFR, true);

    // The sheets are decoded only when they can change something.
    QMap<MetadataLanguage, FicheDeLangue> fiches;
    const QByteArray donnees = photo.autresLangues();
    if (!donnees.isEmpty()) {
        // A sheet can matter in two ways: by changing a value still shared, or by bringing a
        // language not yet noted. A shared empty title counts as a value, since a filled one would
        // clear it; decoding stops only once all three languages are noted and nothing is shared.
        bool riensPartages = true;
        for (const AutreLangue& autre : std::as_const(autres))
            if (autre.titre || autre.legende || !autre.motsCles.isEmpty()) {
                riensPartages = false;
                break;
            }
        const bool toutesPortees = languesPortees.contains(MetadataLanguage::allemand)
            && languesPortees.contains(MetadataLanguage::espagnol)
            && languesPortees.contains(MetadataLanguage::chinois);
        if (!(riensPartages && toutesPortees))
            fiches = FicheDeLangue::decoderAutresLangues(donnees);
    }
    // A photo without sheets must still pass here when something is shared: against a common
    // German title "Hafen" its missing sheet reads as an empty title, which clears it. When the
    // shared values are blank, it changes nothing.
    if (!fiches.isEmpty() || !autresSansRien) {
        bool rien = true;
        for (auto it = autres.begin(); it != autres.end(); ++it) {
            const FicheDeLangue fiche = fiches.value(it.key());
            intersecter(it->titre, fiche.titre);
            intersecter(it->legende, fiche.legende);
            garderCommuns(it->motsCles, fiche.motsCles);
            // Lost and shared-but-empty texts both count as nothing here, which lets later photos
            // without sheets skip the loop.
            if ((it->titre && !it->titre->isEmpty()) || (it->legende && !it->legende->isEmpty())
                || !it->motsCles.isEmpty())
                rien = false;
        }
        autresSansRien = rien;
    }
    noterLaPhoto(photo, fiches);
}

void ResumeDuLot::noterLaPhoto(const SourceDuResume& photo, const QMap<MetadataLanguage, FicheDeLangue>& fiches)
{
    ids.insert(photo.identifiant());
    // The set holds bare pointers that serve as identities and do not keep the photos alive.
    if (const Photo* objet = photo.photo(); objet != nullptr && photo.introuvable())
        introuvables.insert(objet);
    noterLesLangues(photo, fiches);
}

void ResumeDuLot::noterLesLangues(const SourceDuResume& photo, const QMap<MetadataLanguage, FicheDeLangue>& fiches)
{
    // Once one photo has carried English, the flag spares the later ones these three reads; French
    // works the same way.
    if (!porteAnglais && porteDuTexte(photo.texte(champTitre), photo.texte(champLegendeEN), photo.motsClesEN())) {
        porteAnglais = true;
        languesPortees.insert(MetadataLanguage::anglais);
    }
    if (!porteFrancais && porteDuTexte(photo.texte(champTitreFR), photo.texte(champLegendeFR), photo.motsClesFR())) {
        porteFrancais = true;
        languesPortees.insert(MetadataLanguage::francais);
    }
    // A sheet's presence is enough, whatever it holds. When ajouter() skipped the decoding, the
    // map is empty but the three languages are already noted.
    for (auto it = fiches.cbegin(); it != fiches.cend(); ++it)
        languesPortees.insert(it.key());
}

// Turns the summary into the form's starting entry. A text that differs and one that is empty
// everywhere both come out as an empty string; differe() tells them apart.
SaisieDuLot ResumeDuLot::calculerCommune() const
{
    SaisieDuLot saisie = SaisieDuLot::vide();
    if (textes.isEmpty())
        return saisie;
    const QList<ChampTexte>& champs = champsTexte();
    for (qsizetype i = 0; i < textes.size() && i < champs.size(); ++i)
        saisie.*champs[i].champ = textes[i].value_or(QString());
    saisie.motsClesEN = motsClesEN;
    saisie.motsClesFR = motsClesFR;
    for (auto it = autres.cbegin(); it != autres.cend(); ++it) {
        const FicheDeLangue fiche{it->titre.value_or(QString()), it->legende.value_or(QString()), it->motsCles};
        // Blank sheets are left out, so a language missing from the entry has no shared text or
        // keyword.
        if (!fiche.estVide())
            saisie.autres.insert(it.key(), fiche);
    }
    const QList<ChampBooleen>& drapeaux = champsBooleens();
    // Copied with its optional: no value means that the photos disagree on the switch.
    for (qsizetype i = 0; i < booleens.size() && i < drapeaux.size(); ++i)
        saisie.*drapeaux[i].champ = booleens[i];
    // The first photo's date is proposed even when the days differ or it is uncertain; only a
    // certain day common to the photos sets imposerDate. With 3 May then 4 May, the entry shows 3
    // May and imposerDate is false.
    if (premiereDate)
        saisie.date = *premiereDate;
    saisie.imposerDate = !jour.differents && jour.jour.has_value();
    return saisie;
}

// True when the photos differ on the property, false when they share it, even as an empty text,
// and nullopt when the summary does not hold it.
std::optional<bool> ResumeDuLot::differe(LecteurDeTexte propriete) const
{
    struct Feuille {
        LecteurDeTexte titre;
        LecteurDeTexte legende;
        MetadataLanguage langue;
    };
    static const Feuille feuilles[] = {
        {&Photo::titreAllemand, &Photo::legendeAllemand, MetadataLanguage::allemand},
        {&Photo::titreEspagnol, &Photo::legendeEspagnol, MetadataLanguage::espagnol},
        {&Photo::titreChinois, &Photo::legendeChinois, MetadataLanguage::chinois},
    };
    // The sheet languages come first because their getters have no row in champsTexte().
    for (const Feuille& feuille : feuilles) {
        if (propriete != feuille.titre && propriete != feuille.legende)
            continue;
        const auto autre = autres.constFind(feuille.langue);
        if (autre == autres.cend())
            return std::nullopt;
        return propriete == feuille.titre ? !autre->titre.has_value() : !autre->legende.has_value();
    }
    const QList<ChampTexte>& champs = champsTexte();
    // The getter itself is the search key, so the caller must pass the same member pointer as the
    // table.
    for (qsizetype i = 0; i < champs.size(); ++i)
        if (champs[i].propriete == propriete)
            return i < textes.size() ? std::optional<bool>(!textes[i].has_value()) : std::nullopt;
    return std::nullopt;
}

// `commune` is not compared, being derived from the fields that are. The identifiers count too:
// equal values over another set of photos are not the same summary.
bool ResumeDuLot::memesValeurs(const ResumeDuLot& autre) const
{
    return textes == autre.textes && booleens == autre.booleens && jour == autre.jour
        && premiereDate == autre.premiereDate && motsClesEN == autre.motsClesEN && motsClesFR == autre.motsClesFR
        && autres == autre.autres && autresSansRien == autre.autresSansRien && introuvables == autre.introuvables
        && languesPortees == autre.languesPortees && porteAnglais == autre.porteAnglais
        && porteFrancais == autre.porteFrancais && ids == autre.ids;
}
