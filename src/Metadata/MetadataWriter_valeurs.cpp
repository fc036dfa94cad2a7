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
#include "Models/Texte/Caracteres.h"
#include "platform/Image/MetadonneesDImage.h"

using namespace Qt::StringLiterals;

namespace MetadataWriter::Interne {

namespace {

namespace Nom = XMPSidecar::Nom;

// Turns a photo's values into edits of an image's metadata, which the caller then writes into the
// file. One Pose passes through a table of writers in a fixed order; they read the photo, the text
// rules and the file's old metadata, and set properties in the destination. Some leave results for
// later ones: the description decides whether an unchosen title may be written, the default texts
// feed the plan of language alternatives, and the simple fields tell the withdrawals what was just
// written. The file's earlier record serves to recognise the application's own old values. The
// plan goes back to the caller.
bool coche(const JeuDeChamps& jeu, ChampXMP champ)
{
    return jeu.noms.contains(rawValue(champ));
}

// Absent metadata and an absent property both read as an empty string, so callers need only test
// isEmpty.
QString texteDe(const MetadonneesDImage* metadonnees, const QString& chemin)
{
    return metadonnees != nullptr ? metadonnees->texte(chemin).value_or(QString()) : QString();
}

// A missing property gives an empty list; elements that are not plain text are skipped.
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

// An empty text leaves the destination as it is and does not clear it; clearing is the work of
// retirerLesAnciennesValeurs.
void poserSiNonVide(MetadonneesDImage& destination, CleIPTC cle, const QString& texte)
{
    if (!texte.isEmpty())
        destination.poserIPTC(cle, {texte});
}

// Media topics: the file's terms of other vocabularies kept first, ours after them.
void ecrireSujets(
    const QList<XMPSidecar::TermeCV>& termes, const MetadonneesDImage* source, MetadonneesDImage& destination)
{
    // Without topics of ours, the file's own bag stays untouched.
    if (termes.isEmpty())
        return;
    const QString racine = u"Iptc4xmpExt:AboutCvTerm"_s;
    // Indices count from 0: i = 2 gives "Iptc4xmpExt:AboutCvTerm[2].", to which the name of the
    // term's field is added.
    auto prefixe = [&racine](qsizetype i) -> QString { return racine + u'[' + QString::number(i) + u"]."_s; };
    QList<XMPSidecar::TermeCV> ecrits;
    // The reading stops at the first entry with neither identifier nor vocabulary, which marks the
    // end of the bag, and after 100 entries at the latest.
    for (qsizetype i = 0; i < 100; ++i) {
        const QString identifiant = texteDe(source, prefixe(i) + u"Iptc4xmpExt:CvTermId"_s);
        const QString vocabulaire = texteDe(source, prefixe(i) + u"Iptc4xmpExt:CvId"_s);
        if (identifiant.isEmpty() && vocabulaire.isEmpty())
            break;
        // The file's terms from our vocabulary are dropped because ours replace them. With A1 and
        // B1 in the file and B2 to write, A1 and B2 remain. Only the first of our terms is
        // compared, so they are expected to share one vocabulary.
        if (vocabulaire != termes.first().vocabulaire)
            ecrits.append(
                {vocabulaire, identifiant, texteDe(source, prefixe(i) + u"Iptc4xmpExt:CvTermName[x-default]"_s)});
    }
    ecrits.append(termes);
    // The empty bag replaces the old one before the entries are set; otherwise, going from three
    // terms to two would leave the third behind.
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
    // The name must carry a prefix, since first() needs a valid length. In
    // "photoshop:SupplementalCategories" the colon is at 9, which gives "photoshop" and the rest
    // from 10.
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

namespace {

// One file's values being set: what the writers of the fields read, and what one leaves for those
// after it.
struct Pose {
    Pose(Photo& p, const JeuDeChamps& j, const ReglesDeTexte& r, const FichierSource& f, MetadonneesDImage& d)
        : photo(p), jeu(j), regles(r), fichier(f), destination(d)
    {
    }

    // These are references to the arguments of poserLesValeurs, so a Pose must not outlive that
    // call.
    Photo& photo;
    const JeuDeChamps& jeu;
    const ReglesDeTexte& regles;
    const FichierSource& fichier;
    MetadonneesDImage& destination;
    // Members are initialised in declaration order: source needs fichier, precedent needs source,
    // and nous needs precedent. Moving one above what it reads would use a member not yet
    // initialised.
    const MetadonneesDImage* source = fichier.metadonnees;
    const FichesParLangue fiches = photo.fiches();
    const std::optional<EditorialPayload> precedent = recordPrecedent(source);
    const QSet<QString> nous = textesDejaEcrits(precedent, regles, jeu.separateur);
    // Default-language texts by property name, filled by the description and title writers and
    // read when the alternatives are planned.
    QMap<QString, QString> xDefault;
    // Stays empty when the caption is not ticked, which also keeps an unchosen title from being
    // written.
    QString description;
    XMPSidecar::Fields simples;
    bool conditionsEcrites = false;
    std::optional<AlternativesParPropriete> plan;
};

void poserLaDescription(Pose& p)
{
    p.description = descriptionChoisie(p.fiches, p.jeu, p.regles);
    if (!p.description.isEmpty()) {
        p.destination.poserIPTC(CleIPTC::captionAbstract, {p.description});
        p.xDefault.insert(Nom::description, p.description);
    }
}

// Title and headline.
void poserLeTitre(Pose& p)
{
    const QString titre = texteDuTitre(p.fiches, p.jeu, p.regles);
    const auto ecrireTitre = [&](bool avecTitreCourt) {
        p.destination.poserIPTC(CleIPTC::objectName, {titre});
        if (avecTitreCourt)
            p.destination.poserIPTC(CleIPTC::headline, {titre});
        p.xDefault.insert(Nom::titre, titre);
    };
    // A chosen title replaces both title and headline whatever the file holds. Otherwise a
    // description is required, and the file's title must be empty or one of our earlier texts: a
    // title typed elsewhere stays, and its headline with it.
    if (titreChoisi(p.fiches, p.jeu, p.regles) && !titre.isEmpty()) {
        ecrireTitre(true);
    } else if (!p.description.isEmpty() && !titre.isEmpty()) {
        const QString titreDuFichier = texteDe(p.source, Nom::titre + u"[x-default]"_s);
        if (titreDuFichier.isEmpty() || p.nous.contains(titreDuFichier)) {
            const QString titreCourt = texteDe(p.source, u"photoshop:Headline"_s);
            // The headline is judged on its own: one that is not ours is kept even when the title
            // beside it is replaced.
            ecrireTitre(titreCourt.isEmpty() || p.nous.contains(titreCourt));
        }
    }
}

void poserLesMotsCles(Pose& p)
{
    const QStringList motsCles = motsClesChoisis(p.fiches, p.jeu, p.regles);
    if (!motsCles.isEmpty())
        p.destination.poserIPTC(CleIPTC::keywords, motsCles);
}

// A text of the photo prepared under the rules, into one IPTC field when it is not empty.
template <CleIPTC cle, QString (Photo::*lecture)() const>
void poserLeTexte(Pose& p)
{
    // The key and the getter are template arguments, so each instantiation is a plain function
    // taking a Pose and fits the table of writers.
    poserSiNonVide(p.destination, cle, preparerTexte((p.photo.*lecture)(), p.regles));
}

void poserLAuteur(Pose& p)
{
    // The creators already in the file are passed along with ours, so that setting the byline does
    // not reduce the list to one name.
    const QString auteur = preparerTexte(p.photo.pseudonym(), p.regles);
    if (!auteur.isEmpty())
        p.destination.poserIPTC(
            CleIPTC::byline, XMPSidecar::premierPuisExistants(auteur, listeDe(p.source, u"dc:creator"_s)));
}

// The fields without a choice of their own in the set.
void poserLesChampsSimples(Pose& p)
{
    p.simples = champsSimples(p.photo, p.jeu, p.regles);
    poserSiNonVide(p.destination, CleIPTC::source, p.simples.source);
    // The table points into p.simples, which must therefore be filled before it is read below.
    const std::array<std::pair<QString, const QString*>, 10> textes{{
        {u"photoshop:AuthorsPosition"_s, &p.simples.fonctionAuteur},
        {u"xmpRights:WebStatement"_s, &p.simples.urlDroits},
        {u"Iptc4xmpCore:CountryCode"_s, &p.simples.codePays},
        {u"Iptc4xmpCore:IntellectualGenre"_s, &p.simples.genre},
        {u"photoshop:TransmissionReference"_s, &p.simples.reference},
        {u"photoshop:CaptionWriter"_s, &p.simples.redacteur},
        {u"photoshop:Category"_s, &p.simples.categorie},
        {u"Iptc4xmpExt:DigitalSourceType"_s, &p.simples.sourceNumerique},
        {u"plus:ModelReleaseStatus"_s, &p.simples.autorisationModele},
        {u"plus:PropertyReleaseStatus"_s, &p.simples.autorisationPropriete},
    }};
    for (const auto& [chemin, valeur] : textes) {
        if (!valeur->isEmpty())
            p.destination.poserTexte(chemin, *valeur);
    }
    // The test also protects first(), which needs a non-empty list.
    if (!p.simples.categoriesSupp.isEmpty()) {
        p.simples.categoriesSupp = XMPSidecar::premierPuisExistants(
            p.simples.categoriesSupp.first(), listeDe(p.source, u"photoshop:SupplementalCategories"_s));
    }
    ecrireSac(u"photoshop:SupplementalCategories"_s, p.simples.categoriesSupp, p.destination);
    ecrireSujets(p.simples.termesMediaTopics, p.source, p.destination);
}

// Usage terms and instructions.
void poserLesConditions(Pose& p)
{
    const QString conditions = preparerTexte(conditionsDUtilisation(p.photo), p.regles);
    poserSiNonVide(p.destination, CleIPTC::specialInstructions, p.simples.instructions);
    // Remembered for the withdrawals, which must not take out terms set in this same pass.
    p.conditionsEcrites = coche(p.jeu, ChampXMP::conditions) && !conditions.isEmpty();
    if (p.conditionsEcrites)
        p.destination.poserIPTC(CleIPTC::rightsUsageTerms, {conditions});
}

// The language alternatives, planned before the withdrawals that may take one property out.
void planifierLesAlternatives(Pose& p)
{
    // Needs xDefault complete, hence its place after the description and title writers.
    SourceDuPlan sourceDuPlan{p.fichier.octets, p.fichier.type, p.source, p.xDefault, p.nous, &p.precedent};
    p.plan = planDesAlternatives(p.fiches, p.jeu, p.regles, sourceDuPlan, p.destination);
}

// The application's own old values that no longer hold.
void retirerLesAnciennesValeurs(Pose& p)
{
    // Properties that received a value in this pass. A key missing from this map reads as false
    // and goes on to the comparison with the file.
    const QMap<QString, bool> ecritsMaintenant{
        {u"plus:ModelReleaseStatus"_s, !p.simples.autorisationModele.isEmpty()},
        {u"plus:PropertyReleaseStatus"_s, !p.simples.autorisationPropriete.isEmpty()},
        {Nom::conditions, p.conditionsEcrites},
        {u"photoshop:Instructions"_s, !p.simples.instructions.isEmpty()},
    };
    const auto retraits = valeursARetirer(p.precedent, p.photo, p.jeu, p.regles, {modeleAccorde}, {proprieteAccordee});
    for (auto it = retraits.cbegin(); it != retraits.cend(); ++it) {
        if (ecritsMaintenant.value(it.key()))
            continue;
        const bool conditionsDuFichier = it.key() == Nom::conditions;
        // A value is withdrawn only if the file still holds one of the listed texts; one edited
        // elsewhere no longer matches and stays. Usage terms are a language alternative, so their
        // default entry is the one compared.
        if (!it.value().contains(texteDe(p.source, conditionsDuFichier ? it.key() + u"[x-default]"_s : it.key())))
            continue;
        if (conditionsDuFichier) {
            p.destination.poserBalise(
                it.key(), BaliseXMP::vide(BaliseXMP::Type::alternative, u"xmpRights"_s, u"UsageTerms"_s));
            // The plan is applied after the metadata are written, so an entry left in it could
            // bring the withdrawn terms back.
            if (p.plan)
                p.plan->remove(it.key());
        } else if (it.key() == u"photoshop:Instructions") {
            // Instructions are cleared under both the IPTC key and the XMP name, so that neither
            // form survives the other.
            p.destination.poserIPTC(CleIPTC::specialInstructions, {});
            p.destination.poserTexte(it.key(), QString());
        } else {
            p.destination.poserTexte(it.key(), QString());
        }
    }
}

void poserLaDate(Pose& p)
{
    const std::optional<QDateTime> date = p.photo.dateTaken();
    if (date && !p.photo.dateIsUncertain()
        && dateAEcrire(*date, ImageFileService::parseXMPDate(texteDe(p.source, u"photoshop:DateCreated"_s)),
            ImageFileService::exifDates(p.fichier.proprietes))) {
        // The same moment is set in two notations, one for the IPTC field and one for the XMP
        // property.
        p.destination.poserIPTC(CleIPTC::dateCreated, {texteDateIIM(*date)});
        p.destination.poserTexte(u"photoshop:DateCreated"_s, texteDateXMP(*date));
    }
}

void poserLeNomDOrigine(Pose& p)
{
    // A name already preserved in the file wins and is not overwritten, so it survives later
    // renames.
    if (texteDe(p.source, u"xmpMM:PreservedFileName"_s).isEmpty()) {
        if (p.photo.nomOrigine().isEmpty())
            p.photo.setNomOrigine(p.photo.fileName());
        // A file name may hold any byte but the slash; the packet holds none of XML's forbidden ones.
        p.destination.poserTexte(
            u"xmpMM:PreservedFileName"_s, sansCaracteresDeControle(p.photo.nomOrigine(), Lignes::une));
    }
}

// The application's own record.
void poserLeRecord(Pose& p)
{
    // Built from the photo as it now stands, after the original name may have been filled in. The
    // next write reads this record back as precedent.
    const EditorialPayload payload = EditorialPayload::depuisPhoto(p.photo);
    p.destination.poserTexte(QString(EspacePictavo::nomQualifieFields), payload.json());
    if (const auto langues = payload.languesAEcrireSurPlace(
            p.source != nullptr ? p.source->texte(QString(EspacePictavo::nomQualifieLangues)) : std::nullopt))
        p.destination.poserTexte(QString(EspacePictavo::nomQualifieLangues), *langues);
}

// Each writer, in the order of the writes, with the field of the set that must be chosen for it to
// run (none: it always runs).
struct Ecrivain {
    std::optional<ChampXMP> champ;
    void (*poser)(Pose&);
};
// The order matters: description before title, both before the plan; simple fields before
// conditions; conditions and plan before the withdrawals; original name before the record.
const std::array<Ecrivain, 17> ecrivains{{
    {ChampXMP::legende, poserLaDescription},
    {ChampXMP::titre, poserLeTitre},
    {ChampXMP::motsCles, poserLesMotsCles},
    {ChampXMP::lieuPrecis, poserLeTexte<CleIPTC::subLocation, &Photo::lieuPrecis>},
    {ChampXMP::ville, poserLeTexte<CleIPTC::city, &Photo::city>},
    {ChampXMP::region, poserLeTexte<CleIPTC::provinceState, &Photo::region>},
    {ChampXMP::pays, poserLeTexte<CleIPTC::countryPrimaryLocationName, &Photo::country>},
    {ChampXMP::credit, poserLeTexte<CleIPTC::credit, &Photo::credit>},
    {ChampXMP::auteur, poserLAuteur},
    {ChampXMP::droits, poserLeTexte<CleIPTC::copyrightNotice, &Photo::copyright>},
    {std::nullopt, poserLesChampsSimples},
    {std::nullopt, poserLesConditions},
    {std::nullopt, planifierLesAlternatives},
    {std::nullopt, retirerLesAnciennesValeurs},
    {ChampXMP::dateDeVue, poserLaDate},
    {std::nullopt, poserLeNomDOrigine},
    {std::nullopt, poserLeRecord},
}};

} // namespace

std::optional<AlternativesParPropriete> poserLesValeurs(Photo& photo, const JeuDeChamps& jeu,
    const ReglesDeTexte& regles, const FichierSource& fichier, MetadonneesDImage& destination)
{
    Pose pose(photo, jeu, regles, fichier, destination);
    for (const Ecrivain& ecrivain : ecrivains) {
        if (!ecrivain.champ || coche(jeu, *ecrivain.champ))
            ecrivain.poser(pose);
    }
    // The plan is a member of a local object, so without std::move the return would copy it.
    return std::move(pose.plan);
}

} // namespace MetadataWriter::Interne
