// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/EditorialPayload.h"

#include "Models/Records/Photo.h"

#include "support/Ecoute.h"

#include "support/AffichageQt.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

// googletest finds PrintTo by argument-dependent lookup, which would not see it in the anonymous
// namespace below. With it, a failed comparison shows the record as JSON.
static void PrintTo(const EditorialPayload& payload, std::ostream* flux)
{
    *flux << payload.json().toStdString();
}

static void PrintTo(const FicheDeLangue& fiche, std::ostream* flux)
{
    *flux << "{" << fiche.titre.toStdString() << " | " << fiche.legende.toStdString() << " | "
          << fiche.motsCles.join(u',').toStdString() << "}";
}

namespace {

using Blocs = EditorialPayload::Blocs;
using FicheDuBloc = EditorialPayload::FicheDuBloc;
using Refus = EditorialPayload::Refus;
using Motif = Refus::Motif;

std::unique_ptr<Photo> nouvellePhoto()
{
    return std::make_unique<Photo>(u"a.jpg"_s, u"/photos/a.jpg"_s, u"jpg"_s);
}

// A photo with every mirrored property set, in the five languages.
std::unique_ptr<Photo> photoComplete()
{
    auto photo = nouvellePhoto();
    // English and French fill top-level members (titre, captionEN, tagsEN and titreFR, captionFR,
    // tagsFR); the three languages after them end up as blocks under autresLangues.
    photo->enregistrerFiche(
        {u"Harbour at dusk"_s, u"Boats in the harbour"_s, {u"boat"_s, u"sea"_s}}, MetadataLanguage::anglais);
    photo->enregistrerFiche({u"Port au crépuscule"_s, u"Bateaux au port"_s, {u"bateau"_s}}, MetadataLanguage::francais);
    photo->enregistrerFiche({u"Hafen"_s, u"Boote im Hafen"_s, {u"Boot"_s}}, MetadataLanguage::allemand);
    // The empty title and keyword list are deliberate: the expected "es" block holds just
    // "legende", which shows that empty fields of a sheet are left out.
    photo->enregistrerFiche({u""_s, u"Barcos en el puerto"_s, {}}, MetadataLanguage::espagnol);
    photo->enregistrerFiche({u"港口"_s, u"港口的渔船，夕阳。"_s, {u"渔船"_s}}, MetadataLanguage::chinois);
    photo->setDescriptionEN(u"Long description"_s);
    photo->setDescriptionFR(u"Description longue"_s);
    photo->setManualTags({u"mine"_s});
    photo->setSuperTags({u"Best"_s, u"Port"_s});
    photo->setLieuPrecis(u"Quai de la Fraternité"_s);
    photo->setCity(u"Marseille"_s);
    photo->setRegion(u"Provence"_s);
    photo->setCountry(u"France"_s);
    photo->setContextNote(u"Evening"_s);
    photo->setPrimaryCategory(u"Travel"_s);
    photo->setSecondaryCategory(u"Nature"_s);
    photo->setPeopleCountRaw(u"deux"_s);
    photo->setModelRelease(true);
    photo->setPropertyRelease(true);
    photo->setLicenseTypeRaw(u"rm"_s);
    photo->setExclusive(true);
    photo->setEditorialOnly(true);
    photo->setRestrictions(u"No ads"_s);
    photo->setPseudonym(u"J. D."_s);
    photo->setNotes(u"Line 1\nLine \"2\""_s);
    photo->setNomOrigine(u"Jeanne Dupont"_s);
    photo->setFonctionAuteur(u"Photographer"_s);
    photo->setCredit(u"Agence"_s);
    photo->setSource(u"Studio"_s);
    photo->setCopyright(u"© 2024"_s);
    photo->setUrlDroits(u"https://exemple.fr/droits/a"_s);
    photo->setContactEmail(u"j@exemple.fr"_s);
    photo->setContactSite(u"https://exemple.fr/"_s);
    photo->setContactTelephone(u"+33 1 23"_s);
    photo->setCodePays(u"FRA"_s);
    photo->setEvenement(u"Fête"_s);
    photo->setGenre(u"Reportage"_s);
    photo->setInstructions(u"Embargo"_s);
    photo->setReferenceTravail(u"JOB-1"_s);
    photo->setRedacteur(u"Marc"_s);
    photo->setSourceNumerique(u"digitalCapture"_s);
    photo->setPersonnes({u"Anne"_s, u"Paul"_s});
    return photo;
}

// The text of a record whose 24 required members hold their defaults.
const QString texteMinimal = uR"({"captionEN":"","captionFR":"","city":"","contextNote":"","country":"",)"
                             uR"("descriptionEN":"","descriptionFR":"","editorialOnly":false,"exclusive":false,)"
                             uR"("licenseType":"","manualTags":[],"modelRelease":false,"notes":"","peopleCount":"",)"
                             uR"("primaryCategory":"","propertyRelease":false,"pseudonym":"","region":"",)"
                             uR"("restrictions":"","secondaryCategory":"","superTags":[],"tagsEN":[],"tagsFR":[],)"
                             uR"("version":2})"_s;

// texteMinimal with one member replaced (or removed when `valeur` is empty) or added.
QString avecMembre(const QString& nom, const QString& valeur)
{
    // The change is made on the text itself, so `valeur` is raw JSON and may be of a wrong type; a
    // string needs its own quotes, as in "\"2\"". An empty `valeur` asks for a removal and needs a
    // name that texteMinimal holds.
    QString texte = texteMinimal;
    // With both quotes and the colon, the search matches a whole member name, not a part of a
    // longer one.
    const QString cle = u'"' + nom + u"\":"_s;
    const qsizetype debut = texte.indexOf(cle);
    // An absent member goes right after the opening brace, with a comma because others follow:
    // "titre" and 5 give {"titre":5,"captionEN":"", and so on.
    if (debut < 0)
        return texte.insert(1, cle + valeur + u',');
    qsizetype fin = debut + cle.size();
    // The value ends at the first comma or brace. This holds because the defaults in texteMinimal
    // are empty strings, empty arrays, booleans and one number; a default with a comma inside
    // would be cut short.
    while (texte.at(fin) != u',' && texte.at(fin) != u'}')
        ++fin;
    // The comma after the member goes with it, hence the + 1: removing "notes" takes out
    // "notes":"", and leaves its neighbours joined by one comma.
    if (valeur.isEmpty() && texte.at(fin) == u',')
        return texte.remove(debut, fin - debut + 1);
    if (valeur.isEmpty())
        return texte.remove(debut - 1, fin - debut + 1); // the last member and the comma before it
    // The comma or brace at `fin` stays in place, so the text around the new value remains well
    // formed.
    return texte.replace(debut, fin - debut, cle + valeur);
}

} // namespace

TEST(EditorialPayload, writesTheRecordOfAFullPhotoAsSortedCompactJsonAndReadsItBack)
{
    const auto photo = photoComplete();
    const EditorialPayload payload = EditorialPayload::depuisPhoto(*photo);

    // The whole text is compared, so member order counts, inside the language blocks as well. In
    // these raw strings \n and \" are two characters each: the JSON escapes for the line break and
    // the quotes set in the notes.
    EXPECT_EQ(payload.json(),
        uR"({"autresLangues":{"de":{"legende":"Boote im Hafen","motsCles":["Boot"],"titre":"Hafen"},)"
        uR"("es":{"legende":"Barcos en el puerto"},"zh":{"legende":"港口的渔船，夕阳。","motsCles":["渔船"],"titre":"港口"}},)"
        uR"("captionEN":"Boats in the harbour","captionFR":"Bateaux au port","city":"Marseille","codePays":"FRA",)"
        uR"("contactEmail":"j@exemple.fr","contactSite":"https://exemple.fr/","contactTelephone":"+33 1 23",)"
        uR"("contextNote":"Evening","copyright":"© 2024","country":"France","credit":"Agence",)"
        uR"("descriptionEN":"Long description","descriptionFR":"Description longue","editorialOnly":true,)"
        uR"("evenement":"Fête","exclusive":true,"fonctionAuteur":"Photographer","genre":"Reportage",)"
        uR"("instructions":"Embargo","licenseType":"rm","lieuPrecis":"Quai de la Fraternité","manualTags":["mine"],)"
        uR"("modelRelease":true,"nomOrigine":"Jeanne Dupont","notes":"Line 1\nLine \"2\"","peopleCount":"deux",)"
        uR"("personnes":["Anne","Paul"],"primaryCategory":"Travel","propertyRelease":true,"pseudonym":"J. D.",)"
        uR"("redacteur":"Marc","referenceTravail":"JOB-1","region":"Provence","restrictions":"No ads",)"
        uR"("secondaryCategory":"Nature","source":"Studio","sourceNumerique":"digitalCapture","superTags":["Best","Port"],)"
        uR"("tagsEN":["boat","sea"],"tagsFR":["bateau"],"titre":"Harbour at dusk","titreFR":"Port au crépuscule",)"
        uR"("urlDroits":"https://exemple.fr/droits/a","version":2})"_s);
    // depuisJSON gives an optional; an empty one differs from any record, so a refused text fails
    // here too.
    EXPECT_EQ(EditorialPayload::depuisJSON(payload.json()), payload);
    // The separate languages text is the same object as the value of "autresLangues" above,
    // without the member name around it.
    EXPECT_EQ(payload.languesJSON(),
        uR"({"de":{"legende":"Boote im Hafen","motsCles":["Boot"],"titre":"Hafen"},"es":{"legende":"Barcos en el puerto"},)"
        uR"("zh":{"legende":"港口的渔船，夕阳。","motsCles":["渔船"],"titre":"港口"}})"_s);

    // Applied to a fresh photo, the record gives back every mirrored property.
    auto copie = nouvellePhoto();
    EditorialPayload::depuisJSON(payload.json())->appliquer(*copie);
    // Both records come from depuisPhoto, so a property it dropped would be missing on both sides.
    // The checks after this one therefore read the photo directly.
    EXPECT_EQ(EditorialPayload::depuisPhoto(*copie), payload);
    EXPECT_EQ(copie->fiches(), photo->fiches());
    EXPECT_EQ(copie->urlDroits(), u"https://exemple.fr/droits/a"_s);
    EXPECT_EQ(copie->peopleCountRaw(), u"deux"_s);
    EXPECT_TRUE(copie->editorialOnly());
}

TEST(EditorialPayload, writesOnlyTheRequiredMembersOfAnEmptyRecord)
{
    const EditorialPayload vide;
    // A default record carries version 2, empty strings and lists, and false for the booleans;
    // optional members such as titre or personnes leave no trace in the text.
    EXPECT_EQ(vide.json(), texteMinimal);
    EXPECT_EQ(EditorialPayload::depuisJSON(texteMinimal), vide);
    // No map gives no text at all, which differs from "{}", the text of a property that is present
    // but empty.
    EXPECT_EQ(vide.languesJSON(), std::nullopt);
}

TEST(EditorialPayload, keepsAnEmptyValueApartFromAnAbsentOne)
{
    EditorialPayload avecTitreVide;
    avecTitreVide.titre = u""_s;
    // The block has an empty title, no caption and an empty keyword list. Its text must keep
    // "titre":"" and "motsCles":[] and have no "legende", or the reading back could not restore
    // the difference.
    avecTitreVide.autresLangues = Blocs{{u"de"_s, FicheDuBloc{u""_s, std::nullopt, QStringList()}}};
    EXPECT_NE(avecTitreVide, EditorialPayload());
    EXPECT_EQ(EditorialPayload::depuisJSON(avecTitreVide.json()), avecTitreVide);
    EXPECT_TRUE(avecTitreVide.json().contains(uR"("de":{"motsCles":[],"titre":""})"_s));
}

TEST(EditorialPayload, refusesATextThatDeviatesFromTheFormatAndSaysWhy)
{
    // `membre` is the path the refusal must name: dots for nesting, a zero-based index in brackets
    // for a list. It is empty when the text as a whole is refused.
    struct Cas {
        QString texte;
        Motif motif;
        QString membre;
    };
    // A null counts as missing for a required member (tagsFR), but as a wrong type for a language
    // block or a keyword. In ["a", 3] the first item passes and the second is named, as tagsEN[1].
    // The text [] is valid JSON without being an object, whereas an empty text is not JSON.
    const Cas cas[] = {
        {avecMembre(u"notes"_s, {}), Motif::membreManquant, u"notes"_s},
        {avecMembre(u"version"_s, {}), Motif::membreManquant, u"version"_s},
        {avecMembre(u"tagsFR"_s, u"null"_s), Motif::membreManquant, u"tagsFR"_s},
        {avecMembre(u"version"_s, u"\"2\""_s), Motif::mauvaisType, u"version"_s},
        {avecMembre(u"version"_s, u"2.5"_s), Motif::mauvaisType, u"version"_s},
        {avecMembre(u"modelRelease"_s, u"1"_s), Motif::mauvaisType, u"modelRelease"_s},
        {avecMembre(u"city"_s, u"[]"_s), Motif::mauvaisType, u"city"_s},
        {avecMembre(u"tagsEN"_s, uR"(["a", 3])"_s), Motif::mauvaisType, u"tagsEN[1]"_s},
        {avecMembre(u"titre"_s, u"5"_s), Motif::mauvaisType, u"titre"_s},
        {avecMembre(u"personnes"_s, uR"("Anne")"_s), Motif::mauvaisType, u"personnes"_s},
        {avecMembre(u"autresLangues"_s, u"[]"_s), Motif::mauvaisType, u"autresLangues"_s},
        {avecMembre(u"autresLangues"_s, uR"({"de":null})"_s), Motif::mauvaisType, u"autresLangues.de"_s},
        {avecMembre(u"autresLangues"_s, uR"({"de":{"titre":1}})"_s), Motif::mauvaisType, u"autresLangues.de.titre"_s},
        {avecMembre(u"autresLangues"_s, uR"({"es":{"motsCles":[null]}})"_s), Motif::mauvaisType,
            u"autresLangues.es.motsCles[0]"_s},
        {u"[]"_s, Motif::pasUnObjet, {}},
        {u"{\"captionEN\":"_s, Motif::pasDuJSON, {}},
        {u""_s, Motif::pasDuJSON, {}},
    };
    for (const Cas& c : cas) {
        const auto lu = EditorialPayload::lire(c.texte);
        // get_if gives a null pointer when the text was accepted as a record, so the assertion
        // must stop the test before `refus` is dereferenced.
        const Refus* refus = std::get_if<Refus>(&lu);
        ASSERT_NE(refus, nullptr) << c.texte.toStdString();
        EXPECT_EQ(refus->motif, c.motif) << c.texte.toStdString();
        EXPECT_EQ(refus->membre, c.membre) << c.texte.toStdString();
        // depuisJSON has to refuse the same texts as lire, but without the reason.
        EXPECT_EQ(EditorialPayload::depuisJSON(c.texte), std::nullopt);
    }

    EXPECT_EQ(std::get<Refus>(EditorialPayload::lire(avecMembre(u"notes"_s, {}))).description(),
        u"required member \"notes\" is missing"_s);
    EXPECT_EQ(std::get<Refus>(EditorialPayload::lire(avecMembre(u"tagsEN"_s, u"[1]"_s))).description(),
        u"member \"tagsEN[0]\" is not a string"_s);
}

TEST(EditorialPayload, readsNullOrMissingOptionalMembersAsAbsentAndIgnoresUnknownOnes)
{
    // For an optional member null means absent: the result equals a default record, whose titre
    // holds no value, not an empty one.
    const auto titreNul = EditorialPayload::depuisJSON(avecMembre(u"titre"_s, u"null"_s));
    ASSERT_TRUE(titreNul);
    EXPECT_EQ(*titreNul, EditorialPayload());

    const auto etendu = EditorialPayload::depuisJSON(avecMembre(u"futur"_s, uR"({"x":[1,2]})"_s));
    EXPECT_EQ(etendu, EditorialPayload());

    // A version other than 2 is not refused; the number read is kept in the record.
    const auto version7 = EditorialPayload::depuisJSON(avecMembre(u"version"_s, u"7"_s));
    ASSERT_TRUE(version7);
    EXPECT_EQ(version7->version, 7);

    // The same leniency holds inside a block: the null title is absent and the unknown "autre" is
    // ignored, which leaves the caption alone.
    const auto fiche = EditorialPayload::depuisJSON(
        avecMembre(u"autresLangues"_s, uR"({"zh":{"titre":null,"legende":"港口","autre":1}})"_s));
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->autresLangues, (Blocs{{u"zh"_s, FicheDuBloc{std::nullopt, u"港口"_s, std::nullopt}}}));
}

TEST(EditorialPayload, completesARecordWithTheSeparateLanguagesPropertyOnlyWhenItHasNoSheets)
{
    const QString uneFiche = uR"({"de":{"titre":"Hafen"}})"_s;
    const Blocs allemand{{u"de"_s, FicheDuBloc{u"Hafen"_s, std::nullopt, std::nullopt}}};
    EditorialPayload sansFiches;
    // Unlike sansFiches, this record has a map, though an empty one. That difference decides
    // whether the separate property is consulted.
    EditorialPayload fichesVides;
    fichesVides.autresLangues = Blocs();

    struct Cas {
        std::optional<EditorialPayload> payload;
        std::optional<QString> langues;
        std::optional<Blocs> autresLangues;
        bool repris;
    };
    // The first case takes the German sheet, because the record has no map and the property holds
    // one. An empty object, a cut text and a title of the wrong type each leave the map absent and
    // the flag false.
    const Cas cas[] = {
        {sansFiches, uneFiche, allemand, true}, {sansFiches, u"{}"_s, std::nullopt, false},
        {sansFiches, u"{\"de\":"_s, std::nullopt, false}, {sansFiches, uR"({"de":{"titre":2}})"_s, std::nullopt, false},
        {sansFiches, std::nullopt, std::nullopt, false},
        {fichesVides, uneFiche, Blocs(), false}, // an empty map in the record is kept
    };
    for (const Cas& c : cas) {
        const RepriseDesLangues reprise = EditorialPayload::reprendreLangues(c.payload, c.langues);
        // The record itself must survive an unreadable languages property.
        ASSERT_TRUE(reprise.payload) << c.langues.value_or(u"(none)"_s).toStdString();
        EXPECT_EQ(reprise.payload->autresLangues, c.autresLangues) << c.langues.value_or(u"(none)"_s).toStdString();
        EXPECT_EQ(reprise.blocReecritAvant17, c.repris) << c.langues.value_or(u"(none)"_s).toStdString();
    }
    // Without a record there is nothing to complete: a valid languages text does not create one.
    EXPECT_EQ(EditorialPayload::reprendreLangues(std::nullopt, uneFiche), RepriseDesLangues());
    // When writing, an empty map and an absent one come to the same: no languages text.
    EXPECT_EQ(fichesVides.languesJSON(), std::nullopt);
}

TEST(EditorialPayload, writesAnEmptyLanguagesPropertyInPlaceOnlyOverSheetsTheFileHeld)
{
    EditorialPayload sansFiches;
    EditorialPayload avecFiche;
    avecFiche.autresLangues = Blocs{{u"es"_s, FicheDuBloc{std::nullopt, u"Puerto"_s, std::nullopt}}};
    const QString anciennes = uR"({"de":{"titre":"Hafen"}})"_s;

    // The new sheets replace the old text as a whole; the German block is not merged into it.
    EXPECT_EQ(avecFiche.languesAEcrireSurPlace(anciennes), uR"({"es":{"legende":"Puerto"}})"_s);
    // An empty object has to overwrite the old sheets. Were they left in the file,
    // reprendreLangues would give the German title back to a record that has no map.
    EXPECT_EQ(sansFiches.languesAEcrireSurPlace(anciennes), u"{}"_s);
    // From here on the file holds no readable sheet to erase, so nullopt says that nothing needs
    // writing.
    EXPECT_EQ(sansFiches.languesAEcrireSurPlace(u"{}"_s), std::nullopt);
    EXPECT_EQ(sansFiches.languesAEcrireSurPlace(u"pas du JSON"_s), std::nullopt);
    EXPECT_EQ(sansFiches.languesAEcrireSurPlace(std::nullopt), std::nullopt);
}

TEST(EditorialPayload, givesTheNonEmptySheetsOfTheKnownOtherLanguages)
{
    EditorialPayload payload;
    payload.captionFR = u"Bateaux"_s;
    // Only "de" passes. The "en" block is passed over, since English is read from the top-level
    // members, which are empty here; "xx" is no known language, and the "zh" sheet has nothing in
    // it.
    payload.autresLangues = Blocs{
        {u"de"_s, FicheDuBloc{u"Hafen"_s, std::nullopt, std::nullopt}},
        {u"en"_s, FicheDuBloc{u"Harbour"_s, u"Boats"_s, QStringList{u"boat"_s}}},
        {u"xx"_s, FicheDuBloc{u"?"_s, std::nullopt, std::nullopt}},
        {u"zh"_s, FicheDuBloc{u""_s, u""_s, QStringList()}},
    };
    // The French sheet comes from captionFR alone, so its title and keywords are empty rather than
    // missing.
    const QMap<MetadataLanguage, FicheDeLangue> attendues{
        {MetadataLanguage::francais, FicheDeLangue{u""_s, u"Bateaux"_s, {}}},
        {MetadataLanguage::allemand, FicheDeLangue{u"Hafen"_s, u""_s, {}}},
    };
    EXPECT_EQ(payload.fiches(), attendues);
}

TEST(EditorialPayload, buildsTheRecordOfAPhotoFromTheValuesThatHoldSomething)
{
    auto photo = nouvellePhoto();
    // A new photo does not give a default record: its people count and licence already have the
    // values "aucune" and "rf", where a default record has empty strings.
    EditorialPayload parDefaut;
    parDefaut.peopleCount = u"aucune"_s;
    parDefaut.licenseType = u"rf"_s;
    EXPECT_EQ(EditorialPayload::depuisPhoto(*photo), parDefaut);

    // A single space counts as a value and is kept, while the empty title set next becomes an
    // absent member.
    photo->setLieuPrecis(u" "_s);
    photo->setTitre(u""_s);
    photo->setTitreEspagnol(u"Puerto"_s);
    const EditorialPayload payload = EditorialPayload::depuisPhoto(*photo);
    EXPECT_EQ(payload.lieuPrecis, u" "_s);
    EXPECT_EQ(payload.titre, std::nullopt);
    EXPECT_EQ(payload.personnes, std::nullopt);
    // One title is enough to create a block; the caption and keywords that were not set stay
    // absent in it.
    EXPECT_EQ(payload.autresLangues, (Blocs{{u"es"_s, FicheDuBloc{u"Puerto"_s, std::nullopt, std::nullopt}}}));
}

// Applies records to a photo that already has values. googletest builds a new fixture for each
// test, so what one test applies does not reach the next.
class ApplyingARecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        photo = nouvellePhoto();
        photo->setCaptionEN(u"From IPTC"_s);
        photo->setModelRelease(true);
        photo->setPeopleCountRaw(u"une"_s);
        photo->setLicenseTypeRaw(u"rf"_s);
        photo->setCity(u"Lyon"_s);
        // The missing title gives a merge something to fill, while the caption and the keyword
        // show whether existing fields are kept.
        photo->enregistrerFiche({u""_s, u"Boote"_s, {u"Boot"_s}}, MetadataLanguage::allemand);
    }
    std::unique_ptr<Photo> photo;
};

TEST_F(ApplyingARecord, replacesOnlyWhatTheRecordHolds)
{
    EditorialPayload payload;
    // An empty string is treated as no information and leaves the photo's caption, whereas the
    // single space given for the city below does replace "Lyon".
    payload.captionEN = u""_s;
    payload.captionFR = u"Bateaux"_s;
    payload.city = u" "_s;
    // A boolean has no empty state, so false replaces the photo's true.
    payload.modelRelease = false;
    // Neither this value nor "RM" below is accepted, so the photo keeps "une" and "rf". Letter
    // case matters: "rm" is applied further down.
    payload.peopleCount = u"quatre"_s;
    payload.licenseType = u"RM"_s;
    payload.appliquer(*photo);

    EXPECT_EQ(photo->captionEN(), u"From IPTC"_s);
    EXPECT_EQ(photo->captionFR(), u"Bateaux"_s);
    EXPECT_EQ(photo->city(), u" "_s);
    EXPECT_FALSE(photo->modelRelease());
    EXPECT_EQ(photo->peopleCountRaw(), u"une"_s);
    EXPECT_EQ(photo->licenseTypeRaw(), u"rf"_s);

    // The same record is applied again with accepted values, which shows that the earlier ones
    // were held back for their content and not because the photo already had a value.
    payload.peopleCount = u"quatrePlus"_s;
    payload.licenseType = u"rm"_s;
    payload.appliquer(*photo);
    EXPECT_EQ(photo->peopleCountRaw(), u"quatrePlus"_s);
    EXPECT_EQ(photo->licenseTypeRaw(), u"rm"_s);
}

TEST_F(ApplyingARecord, mergesOtherLanguageSheetsFieldByField)
{
    EditorialPayload payload;
    // In the German block the title fills a gap, the empty caption leaves "Boote" and the absent
    // keywords leave "Boot". The "en" and "fr" blocks change nothing, as those two languages are
    // applied from the top-level members.
    payload.autresLangues = Blocs{
        {u"de"_s, FicheDuBloc{u"Hafen"_s, u""_s, std::nullopt}},
        {u"en"_s, FicheDuBloc{u"Harbour"_s, u"Boats"_s, std::nullopt}},
        {u"fr"_s, FicheDuBloc{u"Port"_s, std::nullopt, std::nullopt}},
    };
    payload.appliquer(*photo);
    EXPECT_EQ(photo->fiche(MetadataLanguage::allemand), (FicheDeLangue{u"Hafen"_s, u"Boote"_s, {u"Boot"_s}}));
    // titre is the English title; it stays empty although the "en" block offers "Harbour".
    EXPECT_EQ(photo->titre(), u""_s);
    EXPECT_EQ(photo->captionEN(), u"From IPTC"_s);
    EXPECT_EQ(photo->titreFR(), u""_s);
}

TEST_F(ApplyingARecord, leavesTheStoredSheetsAloneWhenTheMergeChangesNothing)
{
    EditorialPayload payload;
    // Merged by the same rules, this block gives back the stored sheet: the title is absent, the
    // caption is equal and the empty list does not clear the keywords.
    payload.autresLangues = Blocs{{u"de"_s, FicheDuBloc{std::nullopt, u"Boote"_s, QStringList()}}};
    // The count of changes is checked instead of the contents, since rewriting equal sheets would
    // leave the contents identical. The listener has to exist before the record is applied.
    Ecoute ecoute([this] { (void)photo->autresLangues(); });
    payload.appliquer(*photo);
    EXPECT_EQ(ecoute.changements, 0);
}
