// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/ResumeDuLot.h"

#include "Models/Records/Photo.h"
#include "Models/Texte/ComparaisonDeTextes.h"

namespace {

// The keywords of `communs` that `photo` also carries, each as it was written, in place.
void garderCommuns(QStringList& communs, const QStringList& photo)
{
    if (communs.isEmpty())
        return;
    // The same spelling is the usual case, and needs no folding.
    communs.removeIf(
        [&photo](const QString& motCle) { return !photo.contains(motCle) && !contientSansCasse(photo, motCle); });
}

void intersecter(std::optional<QString>& commun, const QString& valeur)
{
    if (commun && !memeTexte(*commun, valeur))
        commun.reset();
}

bool porteDuTexte(const QString& titre, const QString& legende, const QStringList& motsCles)
{
    return !titre.isEmpty() || !legende.isEmpty() || !motsCles.isEmpty();
}

} // namespace

const QList<ResumeDuLot::ChampTexte>& ResumeDuLot::champsTexte()
{
    static const QList<ChampTexte> champs{
        {&Photo::titre, &SaisieDuLot::titre},
        {&Photo::titreFR, &SaisieDuLot::titreFR},
        {&Photo::captionEN, &SaisieDuLot::legendeEN},
        {&Photo::captionFR, &SaisieDuLot::legendeFR},
        {&Photo::city, &SaisieDuLot::ville},
        {&Photo::region, &SaisieDuLot::region},
        {&Photo::country, &SaisieDuLot::pays},
        {&Photo::codePays, &SaisieDuLot::codePays},
        {&Photo::restrictions, &SaisieDuLot::restrictions},
        {&Photo::pseudonym, &SaisieDuLot::auteur},
        {&Photo::credit, &SaisieDuLot::credit},
        {&Photo::source, &SaisieDuLot::source},
        {&Photo::copyright, &SaisieDuLot::copyright},
        {&Photo::primaryCategory, &SaisieDuLot::categorie},
        {&Photo::secondaryCategory, &SaisieDuLot::categorie2},
        {&Photo::sourceNumerique, &SaisieDuLot::origine},
    };
    return champs;
}

const QList<ResumeDuLot::ChampBooleen>& ResumeDuLot::champsBooleens()
{
    static const QList<ChampBooleen> champs{
        {&Photo::modelRelease, &SaisieDuLot::modele},
        {&Photo::propertyRelease, &SaisieDuLot::propriete},
        {&Photo::editorialOnly, &SaisieDuLot::editorial},
    };
    return champs;
}

std::optional<QDateTime> ResumeDuLot::jourDe(const Photo& photo)
{
    if (photo.dateIsUncertain())
        return std::nullopt;
    const std::optional<QDateTime> date = photo.dateTaken();
    if (!date)
        return std::nullopt;
    return date->toLocalTime().date().startOfDay();
}

ResumeDuLot ResumeDuLot::resumer(const QList<std::shared_ptr<Photo>>& photos)
{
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
    ResumeDuLot resume;
    resume.textes.reserve(champsTexte().size());
    for (const ChampTexte& champ : champsTexte())
        resume.textes.append((premiere.*champ.propriete)());
    for (const ChampBooleen& champ : champsBooleens())
        resume.booleens.append((premiere.*champ.propriete)());
    resume.jour = Jour{false, jourDe(premiere)};
    resume.premiereDate = premiere.dateTaken();
    resume.motsClesEN = premiere.tagsEN();
    resume.motsClesFR = premiere.tagsFR();
    const QMap<MetadataLanguage, FicheDeLangue> fiches = fichesDe(premiere);
    for (const MetadataLanguage langue : languesSupplementaires) {
        const FicheDeLangue fiche = fiches.value(langue);
        resume.autres.insert(langue, AutreLangue{fiche.titre, fiche.legende, fiche.motsCles});
    }
    resume.autresSansRien = fiches.isEmpty();
    return resume;
}

void ResumeDuLot::terminer(const Photo& premiere)
{
    // The first photo's languages are noted last, as they were before the others were merged.
    noterLaPhoto(premiere, fichesDe(premiere));
    commune = calculerCommune();
}

QMap<MetadataLanguage, FicheDeLangue> ResumeDuLot::fichesDe(const Photo& photo)
{
    const QByteArray donnees = photo.autresLangues();
    return donnees.isEmpty() ? QMap<MetadataLanguage, FicheDeLangue>() : FicheDeLangue::decoderAutresLangues(donnees);
}

void ResumeDuLot::ajouter(const Photo& photo)
{
    const QList<ChampTexte>& champs = champsTexte();
    for (qsizetype i = 0; i < textes.size() && i < champs.size(); ++i)
        if (textes[i])
            intersecter(textes[i], (photo.*champs[i].propriete)());
    const QList<ChampBooleen>& drapeaux = champsBooleens();
    for (qsizetype i = 0; i < booleens.size() && i < drapeaux.size(); ++i)
        if (booleens[i] && *booleens[i] != (photo.*drapeaux[i].propriete)())
            booleens[i].reset();
    if (!jour.differents && jour.jour != jourDe(photo))
        jour = Jour{true, std::nullopt};
    if (!motsClesEN.isEmpty())
        garderCommuns(motsClesEN, photo.tagsEN());
    if (!motsClesFR.isEmpty())
        garderCommuns(motsClesFR, photo.tagsFR());

    // The sheets are decoded only when they can change something.
    QMap<MetadataLanguage, FicheDeLangue> fiches;
    const QByteArray donnees = photo.autresLangues();
    if (!donnees.isEmpty()) {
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
    if (!fiches.isEmpty() || !autresSansRien) {
        bool rien = true;
        for (auto it = autres.begin(); it != autres.end(); ++it) {
            const FicheDeLangue fiche = fiches.value(it.key());
            intersecter(it->titre, fiche.titre);
            intersecter(it->legende, fiche.legende);
            garderCommuns(it->motsCles, fiche.motsCles);
            if ((it->titre && !it->titre->isEmpty()) || (it->legende && !it->legende->isEmpty())
                || !it->motsCles.isEmpty())
                rien = false;
        }
        autresSansRien = rien;
    }
    noterLaPhoto(photo, fiches);
}

void ResumeDuLot::noterLaPhoto(const Photo& photo, const QMap<MetadataLanguage, FicheDeLangue>& fiches)
{
    ids.insert(photo.identifier());
    if (photo.fileIsMissing())
        introuvables.insert(&photo);
    noterLesLangues(photo, fiches);
}

void ResumeDuLot::noterLesLangues(const Photo& photo, const QMap<MetadataLanguage, FicheDeLangue>& fiches)
{
    if (!porteAnglais && porteDuTexte(photo.titre(), photo.captionEN(), photo.tagsEN())) {
        porteAnglais = true;
        languesPortees.insert(MetadataLanguage::anglais);
    }
    if (!porteFrancais && porteDuTexte(photo.titreFR(), photo.captionFR(), photo.tagsFR())) {
        porteFrancais = true;
        languesPortees.insert(MetadataLanguage::francais);
    }
    for (auto it = fiches.cbegin(); it != fiches.cend(); ++it)
        languesPortees.insert(it.key());
}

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
        if (!fiche.estVide())
            saisie.autres.insert(it.key(), fiche);
    }
    const QList<ChampBooleen>& drapeaux = champsBooleens();
    for (qsizetype i = 0; i < booleens.size() && i < drapeaux.size(); ++i)
        saisie.*drapeaux[i].champ = booleens[i];
    if (premiereDate)
        saisie.date = *premiereDate;
    saisie.imposerDate = !jour.differents && jour.jour.has_value();
    return saisie;
}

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
    for (const Feuille& feuille : feuilles) {
        if (propriete != feuille.titre && propriete != feuille.legende)
            continue;
        const auto autre = autres.constFind(feuille.langue);
        if (autre == autres.cend())
            return std::nullopt;
        return propriete == feuille.titre ? !autre->titre.has_value() : !autre->legende.has_value();
    }
    const QList<ChampTexte>& champs = champsTexte();
    for (qsizetype i = 0; i < champs.size(); ++i)
        if (champs[i].propriete == propriete)
            return i < textes.size() ? std::optional<bool>(!textes[i].has_value()) : std::nullopt;
    return std::nullopt;
}

bool ResumeDuLot::memesValeurs(const ResumeDuLot& autre) const
{
    return textes == autre.textes && booleens == autre.booleens && jour == autre.jour
        && premiereDate == autre.premiereDate && motsClesEN == autre.motsClesEN && motsClesFR == autre.motsClesFR
        && autres == autre.autres && autresSansRien == autre.autresSansRien && introuvables == autre.introuvables
        && languesPortees == autre.languesPortees && porteAnglais == autre.porteAnglais
        && porteFrancais == autre.porteFrancais && ids == autre.ids;
}
