// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/XMPSidecar.h"

#include "Models/Langues/LangueInterface.h"
#include "SidecarsDeTest.h"
#include "platform/XML/XMLDocument.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using XMPSidecar::Contents;
using XMPSidecar::Fields;
using XMPSidecar::Traductions;

namespace {

using SidecarsDeTest::parse;

// Exercises XMPSidecar::ecrire on files that already exist, where new values have to be merged
// into content from another application. A test puts a sidecar into a temporary directory, fills a
// Fields, writes it to the same path and then judges the outcome through XMPSidecar::lire, the
// parsed XML, the raw bytes, or exiftool and exiv2 as independent readers. The helpers turn
// descriptions into plain strings, so the state before and after a merge can be compared without
// regard to layout. Since a merge changes the file in place, tables of cases start each case from
// a freshly written file.
QList<XMLElement> descriptions(const XMLDocument& document)
{
    QList<XMLElement> liste;
    // A query without a result counts as an empty list, so the size assertion in the test reports
    // it. The path selects elements only, which is why each node can be taken as an element
    // without a check.
    for (const XMLNode& noeud :
        document.racine()->noeudsPourXPath(u"/x:xmpmeta/rdf:RDF/rdf:Description"_s).value_or(QList<XMLNode>()))
        liste.append(*noeud.commeElement());
    return liste;
}

// An element and everything below it, in a form that ignores layout between elements.
QString empreinte(const XMLElement& element)
{
    // The result is a text to compare, not XML to parse again: values are not escaped, and
    // declarations and attributes stay in the order the element gives them, so a changed order
    // counts as a difference.
    QString texte = u'<' + element.nom();
    for (const auto& [prefixe, uri] : element.espacesDeclares())
        texte += u" xmlns:"_s + prefixe + u"=\""_s + uri + u'"';
    for (const XMLElement::Attribut& attribut : element.attributs())
        texte += u' ' + attribut.nom + u"=\""_s + attribut.valeur + u'"';
    texte += u'>';
    // Blank text is layout only when it stands beside child elements; in a leaf it is the value.
    // For <a> <b> x </b> </a> the blanks around b are dropped and the result is <a><b> x </b></a>.
    const bool aDesElements = !element.elementsEnfants().isEmpty();
    for (const XMLNode& enfant : element.enfants()) {
        if (const std::optional<XMLElement> sousElement = enfant.commeElement())
            texte += empreinte(*sousElement);
        else if (!aDesElements || !enfant.valeurTexte().trimmed().isEmpty())
            texte += enfant.valeurTexte();
    }
    return texte + u"</"_s + element.nom() + u'>';
}

// What a description holds apart from the given properties: its attributes, namespaces and
// the fingerprint of each other element child, in order.
QStringList contenuHors(const XMLElement& description, const QSet<QString>& noms)
{
    QStringList contenu;
    // Declarations are listed whatever noms holds, and their xmlns: start lets a caller pick them
    // out again.
    for (const auto& [prefixe, uri] : description.espacesDeclares())
        contenu.append(u"xmlns:"_s + prefixe + u'=' + uri);
    for (const XMLElement::Attribut& attribut : description.attributs()) {
        // A simple property can be written as an attribute or as a child element, so the same
        // names are left out here and among the children below.
        if (!noms.contains(attribut.nom))
            contenu.append(attribut.nom + u'=' + attribut.valeur);
    }
    for (const XMLElement& enfant : description.elementsEnfants()) {
        if (!noms.contains(enfant.nom()))
            contenu.append(empreinte(enfant));
    }
    return contenu;
}

// Hidden entries are included so that a leftover temporary file would show up, and sorting by name
// lets the result be compared with a fixed list.
QStringList fichiersDe(const QTemporaryDir& dossier)
{
    return QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own directory and
// an unmerged copy of the foreign sidecar.
class AMergeIntoAnExistingSidecar : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    // Must stay declared after dossier: members are initialised in order of declaration, and this
    // initialiser already writes into the directory.
    QString chemin = SidecarsDeTest::ecrire(dossier, SidecarsDeTest::etranger);

    // Uses EXPECT because the ASSERT macros only work in functions that return void. When reading
    // fails, the empty Contents lets the caller's own checks fail instead of dereferencing an
    // empty optional.
    Contents fusionnerEtRelire(const Fields& f)
    {
        EXPECT_TRUE(XMPSidecar::ecrire(f, chemin));
        const std::optional<Contents> lu = XMPSidecar::lire(chemin);
        EXPECT_TRUE(lu);
        return lu.value_or(Contents());
    }
};

TEST_F(AMergeIntoAnExistingSidecar, keepsEveryForeignPropertyNamespaceCommentAndInstruction)
{
    Fields f;
    f.city = u"Paris"_s;
    f.keywords = {u"pont"_s};
    f.creator = u"Xavier"_s;
    f.payload = uR"({"version":2})"_s;
    ASSERT_TRUE(XMPSidecar::ecrire(f, chemin));

    const QByteArray apres = SidecarsDeTest::lire(chemin);
    const XMLDocument avant = parse(SidecarsDeTest::etranger);
    const XMLDocument relu = parse(apres);
    const QList<XMLElement> anciennes = descriptions(avant);
    const QList<XMLElement> nouvelles = descriptions(relu);
    // Stops here if the count is wrong, since both descriptions are indexed below.
    ASSERT_EQ(nouvelles.size(), 2);
    // The properties that the four fields set above end up in. Everything outside this set has to
    // be the same before and after.
    const QSet<QString> touches{u"photoshop:City"_s, u"dc:subject"_s, u"dc:creator"_s, u"pv:Fields"_s};
    // The first description also gets the writer's namespaces; the declarations it had stay.
    const QStringList premiereAvant = contenuHors(anciennes[0], touches);
    QStringList premiereApres = contenuHors(nouvelles[0], touches);
    premiereApres.removeIf(
        [&](const QString& ligne) { return ligne.startsWith(u"xmlns:"_s) && !premiereAvant.contains(ligne); });
    EXPECT_EQ(premiereApres, premiereAvant);
    EXPECT_EQ(contenuHors(nouvelles[1], touches), contenuHors(anciennes[1], touches));
    // The remaining content was just found equal, so the two children that are gone can only be
    // touched properties. Their old values must not stay here beside the new ones in the first
    // description.
    EXPECT_EQ(nouvelles[1].elementsEnfants().size(), anciennes[1].elementsEnfants().size() - 2);

    EXPECT_EQ(relu.racine()->attribut(u"x:xmptk"), u"Outil de développement 4.2"_s);
    // Looked up in the raw bytes, so the comment and both instructions have to come back character
    // for character.
    EXPECT_TRUE(apres.contains("<!-- réglages du développement -->"));
    EXPECT_TRUE(apres.contains(R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>)"));
    EXPECT_TRUE(apres.contains(R"(<?xpacket end="w"?>)"));

    const std::optional<Contents> lu = XMPSidecar::lire(chemin);
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->city, u"Paris"_s);
    EXPECT_EQ(lu->keywords, QStringList({u"pont"_s}));
    EXPECT_EQ(lu->payload, uR"({"version":2})"_s);
    // Written into the first description, which held none of them.
    EXPECT_EQ(nouvelles[0].attribut(u"photoshop:City"), u"Paris"_s);
    const QList<XMLNode> sujets
        = nouvelles[0].noeudsPourXPath(u"dc:subject/rdf:Bag/rdf:li"_s).value_or(QList<XMLNode>());
    // The foreign file lists mer and plage. Keywords replace the whole list, so one item remains
    // rather than three.
    ASSERT_EQ(sujets.size(), 1);
    EXPECT_EQ(sujets.first().valeurTexte(), u"pont"_s);
}

TEST_F(AMergeIntoAnExistingSidecar, makesExactlyOneBackupOfTheFileAsItWasFirst)
{
    Fields f;
    f.city = u"Paris"_s;
    XMPSidecar::ecrire(f, chemin);
    const QString sauvegarde = XMPSidecar::cheminDeSauvegarde(chemin);
    EXPECT_EQ(sauvegarde, dossier.filePath(u"photo.xmp.avant-pictavo"_s));
    EXPECT_EQ(SidecarsDeTest::lire(sauvegarde), SidecarsDeTest::etranger);

    // By now the sidecar holds the result of the first merge. A backup taken again at this point
    // would contain Paris and lose the foreign original.
    f.city = u"Nantes"_s;
    XMPSidecar::ecrire(f, chemin);
    EXPECT_EQ(SidecarsDeTest::lire(sauvegarde), SidecarsDeTest::etranger);
    EXPECT_EQ(XMPSidecar::lire(chemin)->city, u"Nantes"_s);
    // The exact listing also rules out a second backup and any working file left behind.
    EXPECT_EQ(fichiersDe(dossier), QStringList({u"photo.xmp"_s, u"photo.xmp.avant-pictavo"_s}));
}

TEST_F(AMergeIntoAnExistingSidecar, neverReplacesABackupAlreadyThere)
{
    // The content differs from the sidecar on purpose: it is the existence of the backup that
    // counts, not whether it matches the file about to be changed.
    const QString sauvegarde = SidecarsDeTest::ecrire(dossier, "plus ancienne", u"photo.xmp.avant-pictavo"_s);
    Fields f;
    f.city = u"Paris"_s;
    XMPSidecar::ecrire(f, chemin);
    EXPECT_EQ(SidecarsDeTest::lire(sauvegarde), "plus ancienne");
    EXPECT_EQ(fichiersDe(dossier), QStringList({u"photo.xmp"_s, u"photo.xmp.avant-pictavo"_s}));
}

TEST(AMergeThatCannotRead, leavesTheSidecarByteForByteWithoutBackupAndSaysWhy)
{
    struct Cas {
        const char* quoi;
        QByteArray octets;
        // Only the start of the message is compared, so the column number of a parse error is left
        // open.
        XMPSidecar::SidecarError::Cas attendu;
        QString debut;
    };
    const Cas cas[] = {
        {"malformed", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n<rdf:RDF>\n</x:xmpmeta>",
            XMPSidecar::SidecarError::Cas::malforme, u"XML error at line 3, column "_s},
        {"no description", SidecarsDeTest::enveloppe("<!-- rien -->"), XMPSidecar::SidecarError::Cas::unreadable,
            u"the existing .xmp file could not be read — it was not changed"_s},
    };
    // The messages depend on the current language, which is global state. It is fixed to English
    // for the comparison and put back after the loop; the loop uses only EXPECT and ADD_FAILURE,
    // because an ASSERT would return early and skip that.
    const LangueInterface langue = langueCourante();
    definirLangueCourante(LangueInterface::anglais);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // A directory for each case, so that the listing at the end shows only what this case
        // left.
        QTemporaryDir dossier;
        const QString chemin = SidecarsDeTest::ecrire(dossier, c.octets);
        Fields f;
        f.title = u"Titre"_s;
        try {
            XMPSidecar::ecrire(f, chemin);
            // Reached only when ecrire returns normally, which would mean that an unreadable file
            // was accepted.
            ADD_FAILURE() << "no error";
        } catch (const XMPSidecar::SidecarError& erreur) {
            EXPECT_EQ(erreur.cas(), c.attendu);
            EXPECT_TRUE(erreur.description().startsWith(c.debut)) << erreur.description().toStdString();
        }
        EXPECT_EQ(SidecarsDeTest::lire(chemin), c.octets);
        EXPECT_EQ(fichiersDe(dossier), QStringList({u"photo.xmp"_s}));
    }
    definirLangueCourante(langue);
}

TEST_F(AMergeIntoAnExistingSidecar, keepsATitleAndHeadlineSetElsewhereUnlessATitleWasChosen)
{
    Fields f;
    f.title = u"Notre titre"_s;
    f.headline = u"Notre titre"_s;
    f.city = u"Paris"_s;
    // With titresANous empty and no title chosen, the texts in the file count as foreign and stay.
    // The city follows no such rule and is written by the same merge.
    const Contents garde = fusionnerEtRelire(f);
    EXPECT_EQ(garde.title, u"Coucher de soleil"_s);
    EXPECT_EQ(garde.headline, u"Titre court étranger"_s);
    EXPECT_EQ(garde.city, u"Paris"_s);
    EXPECT_EQ(garde.traductions.value(u"dc:title"_s), Traductions({{u"de"_s, u"Sonnenuntergang"_s}}));

    // A title the application wrote itself may be replaced.
    f.titresANous = {u"Coucher de soleil"_s, u"Titre court étranger"_s};
    // Merges into the file the first call left, where both foreign texts still stand. Each is now
    // found in titresANous, the one set that covers title and headline alike.
    const Contents ancienANous = fusionnerEtRelire(f);
    EXPECT_EQ(ancienANous.title, u"Notre titre"_s);
    EXPECT_EQ(ancienANous.headline, u"Notre titre"_s);
    // The file's other languages go on with the new title.
    EXPECT_EQ(ancienANous.traductions.value(u"dc:title"_s), Traductions({{u"de"_s, u"Sonnenuntergang"_s}}));
}

TEST_F(AMergeIntoAnExistingSidecar, replacesAForeignTitleWhenTheTitleWasChosen)
{
    Fields f;
    f.title = u"Choisi"_s;
    f.headline = u"Choisi"_s;
    // titresANous stays empty, so this flag alone is what allows the foreign texts to be replaced.
    f.titreChoisi = true;
    const Contents lu = fusionnerEtRelire(f);
    EXPECT_EQ(lu.title, u"Choisi"_s);
    EXPECT_EQ(lu.headline, u"Choisi"_s);
}

TEST_F(AMergeIntoAnExistingSidecar, putsTheNewCreatorAndCategoryFirstAndKeepsTheOthers)
{
    struct Cas {
        QString createur;
        QStringList categories;
        QStringList createursAttendus;
        QStringList categoriesAttendues;
    };
    // The file starts with the creators Alice, Bob, Chloé and the categories A, B. The new text
    // takes the place of the first one, and later ones that equal it apart from case and accents
    // are dropped: bob removes Alice and Bob, CHLOE removes Alice and Chloé. Of several new
    // categories only the first is used, so X, Y gives X, B. An empty list leaves the categories
    // alone.
    const Cas cas[] = {
        {u"Xavier"_s, {u"X"_s, u"Y"_s}, {u"Xavier"_s, u"Bob"_s, u"Chloé"_s}, {u"X"_s, u"B"_s}},
        {u"bob"_s, {u"b"_s}, {u"bob"_s, u"Chloé"_s}, {u"b"_s}},
        {u"CHLOE"_s, {}, {u"CHLOE"_s, u"Bob"_s}, {u"A"_s, u"B"_s}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.createur.toStdString());
        // Puts the foreign file back, since the previous case has already changed its creators and
        // categories.
        SidecarsDeTest::ecrire(dossier, SidecarsDeTest::etranger);
        Fields f;
        f.creator = c.createur;
        f.categoriesSupp = c.categories;
        XMPSidecar::ecrire(f, chemin);
        const XMLDocument document = parse(SidecarsDeTest::lire(chemin));
        // The queries search the whole document, so an old list left in another description would
        // add its items and fail the comparison.
        const auto liste = [&](const QString& requete) {
            QStringList textes;
            for (const XMLNode& noeud : document.racine()->noeudsPourXPath(requete).value_or(QList<XMLNode>()))
                textes.append(noeud.valeurTexte());
            return textes;
        };
        EXPECT_EQ(liste(u"//dc:creator/rdf:Seq/rdf:li"_s), c.createursAttendus);
        EXPECT_EQ(liste(u"//photoshop:SupplementalCategories/rdf:Bag/rdf:li"_s), c.categoriesAttendues);
    }
}

TEST_F(AMergeIntoAnExistingSidecar, removesOnlyWhatItWritesOrWasToldToWithdraw)
{
    SidecarsDeTest::ecrire(dossier, SidecarsDeTest::enveloppe(R"(
  <rdf:Description rdf:about="" xmpRights:Marked="True" photoshop:Source="Ancienne source" pv:Langues="{&quot;de&quot;:{}}"
    photoshop:Instructions="Garder">
   <dc:rights><rdf:Alt><rdf:li xml:lang="x-default">© Ancien</rdf:li></rdf:Alt></dc:rights>
  </rdf:Description>
  <rdf:Description rdf:about="">
   <xmpRights:Marked>True</xmpRights:Marked>
   <photoshop:Credit>Crédit étranger</photoshop:Credit>
  </rdf:Description>)"));
    Fields f;
    // Each entry names a property and the values it may be withdrawn for. Marked equals True both
    // as an attribute and as an element, so both go. The credit in the file differs from the one
    // listed and stays. The preserved file name is not in the file, which must not be an error.
    f.retirerSiEgal.insert(u"xmpRights:Marked"_s, {u"True"_s});
    f.retirerSiEgal.insert(u"photoshop:Credit"_s, {u"Autre crédit"_s});
    f.retirerSiEgal.insert(u"xmpMM:PreservedFileName"_s, {u"x"_s});
    f.city = u"Paris"_s;
    const Contents lu = fusionnerEtRelire(f);
    const QByteArray octets = SidecarsDeTest::lire(chemin);
    EXPECT_FALSE(octets.contains("xmpRights:Marked"));
    // Goes although retirerSiEgal does not name it, unlike the other properties that f leaves
    // unset.
    EXPECT_FALSE(octets.contains("pv:Langues"));
    EXPECT_EQ(lu.langues, std::nullopt);
    EXPECT_EQ(lu.credit, u"Crédit étranger"_s);
    // Source, rights and instructions are empty in f. An empty field means nothing to write, not a
    // wish to erase what the file holds.
    EXPECT_EQ(lu.source, u"Ancienne source"_s);
    EXPECT_EQ(lu.rights, u"© Ancien"_s);
    EXPECT_EQ(lu.simples.instructions, u"Garder"_s);
    EXPECT_EQ(lu.city, u"Paris"_s);
}

TEST_F(AMergeIntoAnExistingSidecar, keepsThePreservedFileNameAndTheOtherContactMembers)
{
    Fields f;
    f.nomOrigine = u"AUTRE.NEF"_s;
    f.contactEmail = u"alice@example.org"_s;
    const Contents lu = fusionnerEtRelire(f);
    // A preserved name already in the file wins over the one given, so AUTRE.NEF is not written.
    EXPECT_EQ(lu.nomOrigine, u"DSC_0001.NEF"_s);
    EXPECT_EQ(lu.simples.contactEmail, u"alice@example.org"_s);
    // The telephone comes from the foreign file: writing one contact member must not drop the
    // others in the same structure.
    EXPECT_EQ(lu.simples.contactTelephone, u"+33 1 23 45 67 89"_s);
    // Edited where it was: a second structure would make XMP readers refuse the whole file.
    const XMLDocument document = parse(SidecarsDeTest::lire(chemin));
    EXPECT_EQ(document.racine()->noeudsPourXPath(u"//Iptc4xmpCore:CreatorContactInfo"_s)->size(), 1);
    EXPECT_EQ(SidecarsDeTest::exiv2(chemin).value(u"Xmp.iptc.CreatorContactInfo/Iptc4xmpCore:CiEmailWork"_s),
        u"alice@example.org"_s);
}

TEST_F(AMergeIntoAnExistingSidecar, carriesTheDefaultTitleOverWhenOnlyAnotherLanguageIsGiven)
{
    struct Cas {
        const char* quoi;
        QSet<QString> titresANous;
        QSet<QString> titresChoisis;
        QString attenduEnAllemand;
    };
    // No default title is given, so the one in the file stays in every case and only the German
    // entry varies. titresANous is matched against the text found in the file, titresChoisis
    // against the language code; either one is enough to replace Sonnenuntergang.
    const Cas cas[] = {
        {"a German title written elsewhere stays", {}, {}, u"Sonnenuntergang"_s},
        {"one of ours is replaced", {u"Sonnenuntergang"_s}, {}, u"Neuer Titel"_s},
        {"a chosen one always is", {}, {u"de"_s}, u"Neuer Titel"_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        SidecarsDeTest::ecrire(dossier, SidecarsDeTest::etranger);
        Fields f;
        f.entrees.insert(u"dc:title"_s, {{u"de"_s, u"Neuer Titel"_s}, {u"fr"_s, u"Nouveau titre"_s}});
        f.titresANous = c.titresANous;
        f.titresChoisis = c.titresChoisis;
        const Contents lu = fusionnerEtRelire(f);
        EXPECT_EQ(lu.title, u"Coucher de soleil"_s);
        // French is dropped: there is no title of ours in any form.
        EXPECT_EQ(lu.traductions.value(u"dc:title"_s), Traductions({{u"de"_s, c.attenduEnAllemand}}));
    }
}

TEST_F(AMergeIntoAnExistingSidecar, removesTheLanguagesItIsToldToAndKeepsTheOthers)
{
    SidecarsDeTest::ecrire(dossier, SidecarsDeTest::enveloppe(R"(<rdf:Description rdf:about=""><dc:description><rdf:Alt>
          <rdf:li xml:lang="x-default">Légende</rdf:li><rdf:li xml:lang="DE">Alt</rdf:li><rdf:li xml:lang="it">Vecchia</rdf:li>
        </rdf:Alt></dc:description></rdf:Description>)"));
    Fields f;
    // The file spells the language DE, so codes have to match without regard to case. The default
    // text and the Italian entry are not named and stay.
    f.entreesRetirees.insert(u"dc:description"_s, {u"de"_s});
    const Contents lu = fusionnerEtRelire(f);
    EXPECT_EQ(lu.caption, u"Légende"_s);
    EXPECT_EQ(lu.traductions.value(u"dc:description"_s), Traductions({{u"it"_s, u"Vecchia"_s}}));
}

TEST_F(AMergeIntoAnExistingSidecar, replacesAPropertyThatHoldsADescriptionNodeOfItsOwn)
{
    // The creator item contains an rdf:Description with a dc:title of its own. If that inner node
    // were taken for one of the file's descriptions, the new title could land inside the creator
    // that is being replaced and disappear with it.
    SidecarsDeTest::ecrire(dossier, SidecarsDeTest::enveloppe(R"(<rdf:Description rdf:about="">
          <dc:creator><rdf:Seq><rdf:li><rdf:Description><dc:title>dedans</dc:title><rdf:value>Alice</rdf:value></rdf:Description></rdf:li></rdf:Seq></dc:creator>
        </rdf:Description>)"));
    Fields f;
    f.creator = u"Bob"_s;
    f.title = u"Titre"_s;
    f.titreChoisi = true;
    const Contents lu = fusionnerEtRelire(f);
    EXPECT_EQ(lu.creator, u"Bob"_s);
    EXPECT_EQ(lu.title, u"Titre"_s);
}

TEST_F(AMergeIntoAnExistingSidecar, givesItsResultToExiftoolAndExiv2AsWritten)
{
    Fields f;
    f.title = u"Pont"_s;
    f.titreChoisi = true;
    // Spanish is kept because a default title of ours is written along with it. The German title
    // is not mentioned here and is expected to survive.
    f.entrees.insert(u"dc:title"_s, {{u"es"_s, u"Puente"_s}});
    f.keywords = {u"pont"_s, u"nuit"_s};
    f.rights = u"© Alice"_s;
    f.location = u"Quai"_s;
    f.categorie = u"TRV"_s;
    ASSERT_TRUE(XMPSidecar::ecrire(f, chemin));
    const QMap<QString, QString> exiftool = SidecarsDeTest::exiftool(chemin);
    EXPECT_EQ(exiftool.value(u"XMP-dc:Title"_s), u"Pont"_s);
    EXPECT_EQ(exiftool.value(u"XMP-dc:Title-de"_s), u"Sonnenuntergang"_s);
    EXPECT_EQ(exiftool.value(u"XMP-dc:Title-es"_s), u"Puente"_s);
    // Lists come back joined into one text, with a bar from exiftool and with a comma and a space
    // from exiv2 below.
    EXPECT_EQ(exiftool.value(u"XMP-dc:Subject"_s), u"pont|nuit"_s);
    // No creator is set in f, so the three foreign ones stay in their order.
    EXPECT_EQ(exiftool.value(u"XMP-dc:Creator"_s), u"Alice|Bob|Chloé"_s);
    EXPECT_EQ(exiftool.value(u"XMP-photoshop:Credit"_s), u"Agence"_s);
    const QMap<QString, QString> exiv2 = SidecarsDeTest::exiv2(chemin);
    EXPECT_EQ(exiv2.value(u"Xmp.dc.subject"_s), u"pont, nuit"_s);
    // The language shown by exiv2 proves that the rights were written as a language alternative
    // and not as a plain text.
    EXPECT_EQ(exiv2.value(u"Xmp.dc.rights"_s), uR"(lang="x-default" © Alice)"_s);
    EXPECT_EQ(exiv2.value(u"Xmp.iptc.Location"_s), u"Quai"_s);
    EXPECT_EQ(exiv2.value(u"Xmp.photoshop.Category"_s), u"TRV"_s);
    EXPECT_EQ(exiv2.value(u"Xmp.photoshop.SupplementalCategories"_s), u"A, B"_s);
}

TEST(FirstThenExisting, putsTheTextFirstAndKeepsTheOtherExistingTextsAfterTheFirst)
{
    // A is dropped because the new text takes its place, the blank because it holds nothing, and x
    // because it equals X apart from case. C keeps its trailing space: texts that stay are not
    // trimmed.
    EXPECT_EQ(XMPSidecar::premierPuisExistants(u"X"_s, {u"A"_s, u"B"_s, u" "_s, u"x"_s, u"C "_s}),
        QStringList({u"X"_s, u"B"_s, u"C "_s}));
    // Accents and case are ignored, but the whole text has to match, so Elodie B is a different
    // name and stays.
    EXPECT_EQ(XMPSidecar::premierPuisExistants(u"Élodie"_s, {u"A"_s, u"elodie"_s, u"ÉLODIE"_s, u"Elodie B"_s}),
        QStringList({u"Élodie"_s, u"Elodie B"_s}));
    EXPECT_EQ(XMPSidecar::premierPuisExistants(u"X"_s, {}), QStringList({u"X"_s}));
}

} // namespace
