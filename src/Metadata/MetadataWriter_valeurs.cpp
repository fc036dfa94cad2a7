// SPDX-License-Identifier: GPL-3.0-or-later
// The photo's values set into the image metadata of a file rewritten in place, field by field.
#include "Metadata/MetadataWriterInterne.h"

#include "Files/ImageFileService.h"
#include "Metadata/ChoixParLangue.h"
#include "Metadata/EditorialPayload.h"
#include "Metadata/EspacePictavo.h"
#include "Metadata/FormationDuTexte.h"
#include "Metadata/RestrictionDesCaracteres.h"
#include "Metadata/ValeursEcrites.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "platform/Image/MetadonneesDImage.h"

using namespace Qt::StringLiterals;

namespace MetadataWriter::Interne {

namespace {

namespace Nom = XMPSidecar::Nom;

bool coche(const JeuDeChamps& jeu, ChampXMP champ)
{
    return jeu.noms.contains(rawValue(champ));
}

QString texteDe(const MetadonneesDImage* metadonnees, const QString& chemin)
{
    return metadonnees != nullptr ? metadonnees->texte(chemin).value_or(QString()) : QString();
}

QStringList listeDe(const MetadonneesDImage* metadonnees, const QString& chemin)
{
    QStringList textes;
    if (metadonnees == nullptr)
        return textes;
    if (const auto balise = metadonnees->balise(chemin)) {
        for (const BaliseXMP& element : balise->elements) {
            if (element.type == BaliseXMP::Type::texte)
                textes.append(element.texte);
        }
    }
    return textes;
}

void poserSiNonVide(MetadonneesDImage& destination, CleIPTC cle, const QString& texte)
{
    if (!texte.isEmpty())
        destination.poserIPTC(cle, {texte});
}

// Media topics: the file's terms of other vocabularies kept first, ours after them.
void ecrireSujets(
    const QList<XMPSidecar::TermeCV>& termes, const MetadonneesDImage* source, MetadonneesDImage& destination)
{
    if (termes.isEmpty())
        return;
    const QString racine = u"Iptc4xmpExt:AboutCvTerm"_s;
    auto prefixe = [&racine](qsizetype i) -> QString { return racine + u'[' + QString::number(i) + u"]."_s; };
    QList<XMPSidecar::TermeCV> ecrits;
    for (qsizetype i = 0; i < 100; ++i) {
        const QString identifiant = texteDe(source, prefixe(i) + u"Iptc4xmpExt:CvTermId"_s);
        const QString vocabulaire = texteDe(source, prefixe(i) + u"Iptc4xmpExt:CvId"_s);
        if (identifiant.isEmpty() && vocabulaire.isEmpty())
            break;
        if (vocabulaire != termes.first().vocabulaire)
            ecrits.append(
                {vocabulaire, identifiant, texteDe(source, prefixe(i) + u"Iptc4xmpExt:CvTermName[x-default]"_s)});
    }
    ecrits.append(termes);
    destination.poserBalise(racine, BaliseXMP::vide(BaliseXMP::Type::sac, u"Iptc4xmpExt"_s, u"AboutCvTerm"_s));
    for (qsizetype i = 0; i < ecrits.size(); ++i) {
        const XMPSidecar::TermeCV& terme = ecrits.at(i);
        if (!terme.vocabulaire.isEmpty())
            destination.poserTexte(QString(prefixe(i) + u"Iptc4xmpExt:CvId"_s), terme.vocabulaire);
        if (!terme.uri.isEmpty())
            destination.poserTexte(QString(prefixe(i) + u"Iptc4xmpExt:CvTermId"_s), terme.uri);
        if (!terme.nom.isEmpty())
            destination.poserTexte(QString(prefixe(i) + u"Iptc4xmpExt:CvTermName[x-default]"_s), terme.nom);
    }
}

// A bag that replaces the property, its first entry ours and the file's others after it.
void ecrireSac(const QString& nom, const QStringList& valeurs, MetadonneesDImage& destination)
{
    if (valeurs.isEmpty())
        return;
    const qsizetype deuxPoints = nom.indexOf(u':');
    destination.poserBalise(
        nom, BaliseXMP::textes(BaliseXMP::Type::sac, nom.first(deuxPoints), nom.sliced(deuxPoints + 1), valeurs));
}

} // namespace

std::optional<EditorialPayload> recordPrecedent(const MetadonneesDImage* metadonnees)
{
    if (metadonnees == nullptr)
        return std::nullopt;
    const auto fields = metadonnees->texte(QString(EspacePictavo::nomQualifieFields));
    if (!fields)
        return std::nullopt;
    return EditorialPayload::reprendreLangues(
        EditorialPayload::depuisJSON(*fields), metadonnees->texte(QString(EspacePictavo::nomQualifieLangues)))
        .payload;
}

std::optional<AlternativesParPropriete> poserLesValeurs(Photo& photo, const JeuDeChamps& jeu,
    const ReglesDeTexte& regles, const FichierSource& fichier, MetadonneesDImage& destination)
{
    const MetadonneesDImage* source = fichier.metadonnees;
    const FichesParLangue fiches = photo.fiches();
    const std::optional<EditorialPayload> precedent = recordPrecedent(source);
    const QSet<QString> nous = textesDejaEcrits(precedent, regles, jeu.separateur);
    QMap<QString, QString> xDefault;

    // Description.
    const QString description = coche(jeu, ChampXMP::legende) ? descriptionChoisie(fiches, jeu, regles) : QString();
    if (!description.isEmpty()) {
        destination.poserIPTC(CleIPTC::captionAbstract, {description});
        xDefault.insert(Nom::description, description);
    }

    // Title and headline.
    if (coche(jeu, ChampXMP::titre)) {
        const QString titre = texteDuTitre(fiches, jeu, regles);
        const auto ecrireTitre = [&](bool avecTitreCourt) {
            destination.poserIPTC(CleIPTC::objectName, {titre});
            if (avecTitreCourt)
                destination.poserIPTC(CleIPTC::headline, {titre});
            xDefault.insert(Nom::titre, titre);
        };
        if (titreChoisi(fiches, jeu, regles) && !titre.isEmpty()) {
            ecrireTitre(true);
        } else if (!description.isEmpty() && !titre.isEmpty()) {
            const QString titreDuFichier = texteDe(source, Nom::titre + u"[x-default]"_s);
            if (titreDuFichier.isEmpty() || nous.contains(titreDuFichier)) {
                const QString titreCourt = texteDe(source, u"photoshop:Headline"_s);
                ecrireTitre(titreCourt.isEmpty() || nous.contains(titreCourt));
            }
        }
    }

    if (coche(jeu, ChampXMP::motsCles)) {
        const QStringList motsCles = motsClesChoisis(fiches, jeu, regles);
        if (!motsCles.isEmpty())
            destination.poserIPTC(CleIPTC::keywords, motsCles);
    }
    const std::array<std::tuple<ChampXMP, CleIPTC, QString>, 5> lieux{{
        {ChampXMP::lieuPrecis, CleIPTC::subLocation, photo.lieuPrecis()},
        {ChampXMP::ville, CleIPTC::city, photo.city()},
        {ChampXMP::region, CleIPTC::provinceState, photo.region()},
        {ChampXMP::pays, CleIPTC::countryPrimaryLocationName, photo.country()},
        {ChampXMP::credit, CleIPTC::credit, photo.credit()},
    }};
    for (const auto& [champ, cle, valeur] : lieux) {
        if (coche(jeu, champ))
            poserSiNonVide(destination, cle, preparerTexte(valeur, regles));
    }
    if (coche(jeu, ChampXMP::auteur)) {
        const QString auteur = preparerTexte(photo.pseudonym(), regles);
        if (!auteur.isEmpty())
            destination.poserIPTC(
                CleIPTC::byline, XMPSidecar::premierPuisExistants(auteur, listeDe(source, u"dc:creator"_s)));
    }
    if (coche(jeu, ChampXMP::droits))
        poserSiNonVide(destination, CleIPTC::copyrightNotice, preparerTexte(photo.copyright(), regles));

    XMPSidecar::Fields simples = champsSimples(photo, jeu, regles);
    poserSiNonVide(destination, CleIPTC::source, simples.source);
    const std::array<std::pair<QString, const QString*>, 10> textes{{
        {u"photoshop:AuthorsPosition"_s, &simples.fonctionAuteur},
        {u"xmpRights:WebStatement"_s, &simples.urlDroits},
        {u"Iptc4xmpCore:CountryCode"_s, &simples.codePays},
        {u"Iptc4xmpCore:IntellectualGenre"_s, &simples.genre},
        {u"photoshop:TransmissionReference"_s, &simples.reference},
        {u"photoshop:CaptionWriter"_s, &simples.redacteur},
        {u"photoshop:Category"_s, &simples.categorie},
        {u"Iptc4xmpExt:DigitalSourceType"_s, &simples.sourceNumerique},
        {u"plus:ModelReleaseStatus"_s, &simples.autorisationModele},
        {u"plus:PropertyReleaseStatus"_s, &simples.autorisationPropriete},
    }};
    for (const auto& [chemin, valeur] : textes) {
        if (!valeur->isEmpty())
            destination.poserTexte(chemin, *valeur);
    }
    if (!simples.categoriesSupp.isEmpty()) {
        simples.categoriesSupp = XMPSidecar::premierPuisExistants(
            simples.categoriesSupp.first(), listeDe(source, u"photoshop:SupplementalCategories"_s));
    }
    ecrireSac(u"photoshop:SupplementalCategories"_s, simples.categoriesSupp, destination);
    ecrireSujets(simples.termesMediaTopics, source, destination);

    // Usage terms and instructions.
    const QString conditions = preparerTexte(conditionsDUtilisation(photo), regles);
    poserSiNonVide(destination, CleIPTC::specialInstructions, simples.instructions);
    const bool conditionsEcrites = coche(jeu, ChampXMP::conditions) && !conditions.isEmpty();
    if (conditionsEcrites)
        destination.poserIPTC(CleIPTC::rightsUsageTerms, {conditions});

    // The language alternatives, planned before the withdrawals that may take one property out.
    SourceDuPlan sourceDuPlan{fichier.octets, fichier.type, source, xDefault, nous, &precedent};
    std::optional<AlternativesParPropriete> plan = planDesAlternatives(fiches, jeu, regles, sourceDuPlan, destination);

    // The application's own old values that no longer hold.
    const QMap<QString, bool> ecritsMaintenant{
        {u"plus:ModelReleaseStatus"_s, !simples.autorisationModele.isEmpty()},
        {u"plus:PropertyReleaseStatus"_s, !simples.autorisationPropriete.isEmpty()},
        {Nom::conditions, conditionsEcrites},
        {u"photoshop:Instructions"_s, !simples.instructions.isEmpty()},
    };
    const auto retraits = valeursARetirer(precedent, photo, jeu, regles, {modeleAccorde}, {proprieteAccordee});
    for (auto it = retraits.cbegin(); it != retraits.cend(); ++it) {
        if (ecritsMaintenant.value(it.key()))
            continue;
        const bool conditionsDuFichier = it.key() == Nom::conditions;
        if (!it.value().contains(texteDe(source, conditionsDuFichier ? it.key() + u"[x-default]"_s : it.key())))
            continue;
        if (conditionsDuFichier) {
            destination.poserBalise(
                it.key(), BaliseXMP::vide(BaliseXMP::Type::alternative, u"xmpRights"_s, u"UsageTerms"_s));
            if (plan)
                plan->remove(it.key());
        } else if (it.key() == u"photoshop:Instructions") {
            destination.poserIPTC(CleIPTC::specialInstructions, {});
            destination.poserTexte(it.key(), QString());
        } else {
            destination.poserTexte(it.key(), QString());
        }
    }

    // Date.
    const std::optional<QDateTime> date = photo.dateTaken();
    if (coche(jeu, ChampXMP::dateDeVue) && date && !photo.dateIsUncertain()
        && dateAEcrire(*date, ImageFileService::parseXMPDate(texteDe(source, u"photoshop:DateCreated"_s)),
            ImageFileService::exifDates(fichier.proprietes))) {
        destination.poserIPTC(CleIPTC::dateCreated, {texteDateIIM(*date)});
        destination.poserTexte(u"photoshop:DateCreated"_s, texteDateXMP(*date));
    }

    // Preserved file name.
    if (texteDe(source, u"xmpMM:PreservedFileName"_s).isEmpty()) {
        if (photo.nomOrigine().isEmpty())
            photo.setNomOrigine(photo.fileName());
        destination.poserTexte(u"xmpMM:PreservedFileName"_s, photo.nomOrigine());
    }

    // The application's own record.
    const EditorialPayload payload = EditorialPayload::depuisPhoto(photo);
    destination.poserTexte(QString(EspacePictavo::nomQualifieFields), payload.json());
    if (const auto langues = payload.languesAEcrireSurPlace(
            source != nullptr ? source->texte(QString(EspacePictavo::nomQualifieLangues)) : std::nullopt))
        destination.poserTexte(QString(EspacePictavo::nomQualifieLangues), *langues);
    return plan;
}

} // namespace MetadataWriter::Interne
