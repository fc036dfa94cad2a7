// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XML/XMLDocument.h"

#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Feeds byte strings to XMLDocument::lire and checks names, namespaces, attributes, queries, error
// positions and both forms of written output. Tests of well-formed input go through lu, which
// takes the document out of the result, then mostly through seul, which insists on one element per
// XPath query. Tests that edit or build a tree write it out and parse it again, so reader and
// writer are checked together. On a parse error lu records the description as a failure, then lets
// std::get throw, so no caller goes on with a missing document.
XMLDocument lu(const QByteArray& octets)
{
    auto resultat = XMLDocument::lire(octets);
    if (const auto* erreur = std::get_if<ErreurXML>(&resultat))
        ADD_FAILURE() << erreur->description().toStdString();
    return std::get<XMLDocument>(std::move(resultat));
}

XMLElement seul(const XMLNode& depuis, const QString& requete)
{
    // Null means the query was refused, an empty list that nothing matched. The tests below run in
    // that order, so first() is reached only when the list holds one node.
    const std::optional<QList<XMLNode>> trouves = depuis.noeudsPourXPath(requete);
    if (!trouves || trouves->size() != 1 || !trouves->first().commeElement()) {
        ADD_FAILURE() << "no single element for " << requete.toStdString();
        // ADD_FAILURE does not stop the test, so the caller goes on with a default-constructed
        // element and its later expectations may fail as well.
        return {};
    }
    return *trouves->first().commeElement();
}

// Two bindings matter here: dc is urn:dc on rdf:Description but urn:autre-dc on dc:title, and the
// default namespace reaches libre, which has no prefix. rdf:about is present with an empty value,
// which must stay distinct from an absent attribute.
const QByteArray espaces = R"(<?xml version="1.0"?>
<x:meta xmlns:x="urn:x" xmlns="urn:defaut">
  <rdf:RDF xmlns:rdf="urn:rdf">
    <rdf:Description xmlns:dc="urn:dc" rdf:about="" dc:format="image/x">
      <dc:title xmlns:dc="urn:autre-dc">t</dc:title>
      <libre>u</libre>
      <rdf:li xml:lang="fr">v</rdf:li>
    </rdf:Description>
  </rdf:RDF>
</x:meta>)";

TEST(AnXMLDocument, keepsWhiteSpaceInsideTextAndElementsThatHoldOnlyWhiteSpace)
{
    const XMLDocument document = lu("<a>\n  <b>  deux  espaces\n\tet une tabulation </b>\n  <c> </c>\n</a>");
    const XMLElement racine = *document.racine();
    EXPECT_EQ(seul(racine, u"//b"_s).valeurTexte(), u"  deux  espaces\n\tet une tabulation "_s);
    EXPECT_EQ(seul(racine, u"//c"_s).valeurTexte(), u" "_s);
    // The layout between elements is text too, and counts in the whole element's text.
    EXPECT_EQ(racine.valeurTexte(), u"\n    deux  espaces\n\tet une tabulation \n   \n"_s);
    // Five children: the elements b and c, and the three runs of layout text before, between and
    // after them.
    EXPECT_EQ(racine.enfants().size(), 5);
    EXPECT_EQ(racine.elementsEnfants().size(), 2);
}

TEST(AnXMLDocument, givesQualifiedAndLocalNamesAndTheNamespaceInScope)
{
    const XMLDocument document = lu(espaces);
    const XMLElement racine = *document.racine();
    struct Cas {
        QString requete, nom, nomLocal, prefixe, uri;
    };
    const Cas cas[] = {
        {u"/x:meta"_s, u"x:meta"_s, u"meta"_s, u"x"_s, u"urn:x"_s},
        {u"//rdf:Description"_s, u"rdf:Description"_s, u"Description"_s, u"rdf"_s, u"urn:rdf"_s},
        // A prefix declared again on the element itself wins over the ancestor's.
        {u"//dc:title"_s, u"dc:title"_s, u"title"_s, u"dc"_s, u"urn:autre-dc"_s},
        {u"//libre"_s, u"libre"_s, u"libre"_s, QString(), u"urn:defaut"_s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.requete.toStdString());
        // The query starts at the root, where neither rdf nor dc is declared, and must still find
        // those elements. Likewise //libre must match although the element is in the default
        // namespace.
        const XMLElement element = seul(racine, c.requete);
        EXPECT_EQ(element.nom(), c.nom);
        EXPECT_EQ(element.nomLocal(), c.nomLocal);
        EXPECT_EQ(element.prefixe(), c.prefixe);
        EXPECT_EQ(element.uri(), c.uri);
    }
    const XMLElement description = seul(racine, u"//rdf:Description"_s);
    // The lookup starts at the element itself: its own urn:dc counts, not the binding its child
    // dc:title makes.
    EXPECT_EQ(description.espacePourPrefixe(u"dc"), u"urn:dc"_s);
    // The fixture never declares xml; the XML namespaces standard binds that prefix in every
    // document.
    EXPECT_EQ(description.espacePourPrefixe(u"xml"), u"http://www.w3.org/XML/1998/namespace"_s);
    EXPECT_EQ(description.espacePourPrefixe(u"inconnu"), std::nullopt);
    EXPECT_EQ(description.parent().nom(), u"rdf:RDF"_s);
}

TEST(AnXMLDocument, keepsNamespaceDeclarationsApartFromAttributes)
{
    const XMLDocument document = lu(espaces);
    const XMLElement description = seul(*document.racine(), u"//rdf:Description"_s);
    // Attributes come in source order, and xmlns:dc, though written first in the tag, is not among
    // them.
    const QList<XMLElement::Attribut> attendus{{u"rdf:about"_s, QString()}, {u"dc:format"_s, u"image/x"_s}};
    EXPECT_EQ(description.attributs(), attendus);
    EXPECT_EQ(description.attributs().last().nomLocal(), u"format"_s);
    // The result is an optional: an empty text says the attribute is there without a value,
    // nullopt says it is absent.
    EXPECT_EQ(description.attribut(u"rdf:about"), QString());
    EXPECT_EQ(description.attribut(u"xmlns:dc"), std::nullopt);
    EXPECT_EQ(description.attribut(u"dc:absent"), std::nullopt);
    // Only declarations written on this element count; x, rdf and the default namespace are in
    // scope but inherited.
    const QList<std::pair<QString, QString>> declares{{u"dc"_s, u"urn:dc"_s}};
    EXPECT_EQ(description.espacesDeclares(), declares);
    EXPECT_EQ(seul(*document.racine(), u"//rdf:li"_s).attribut(u"xml:lang"), u"fr"_s);
}

TEST(AnXMLDocument, runsXPathQueriesInDocumentOrderAndRefusesBadOnes)
{
    // The second d is nested in the first and the third lies under another parent, so a walk level
    // by level would give 1, 3, 2 instead of 1, 2, 3.
    const XMLDocument document = lu("<r><d n='1'><d n='2'/></d><e><d n='3'/></e></r>");
    const std::optional<QList<XMLNode>> trouves = document.racine()->noeudsPourXPath(u"//d"_s);
    ASSERT_TRUE(trouves);
    QStringList ordre;
    for (const XMLNode& noeud : *trouves)
        ordre.append(*noeud.commeElement()->attribut(u"n"));
    EXPECT_EQ(ordre, QStringList({u"1"_s, u"2"_s, u"3"_s}));
    // A valid query without a match gives an empty list; nullopt is kept for queries that give no
    // node list, such as the incomplete name and the count below, whose result is a number.
    EXPECT_EQ(document.racine()->noeudsPourXPath(u"//absent"_s), QList<XMLNode>());
    EXPECT_EQ(document.racine()->noeudsPourXPath(u"//rdf:"_s), std::nullopt);
    EXPECT_EQ(document.racine()->noeudsPourXPath(u"count(//d)"_s), std::nullopt);
}

TEST(AnXMLDocument, reportsWhereMalformedBytesStopTheParser)
{
    struct Cas {
        QByteArray octets;
        qsizetype ligne;
    };
    const Cas cas[] = {
        {"<a>\n<b></a>", 2},
        {"<a>\n\n<b x='1' x='2'/></a>", 3}, // a repeated attribute, which the parser itself lets by
        {"<a>\n<!-- never closed </a>", 2},
        {"", 1},
        {"just text", 1},
        {"<a></a><b></b>", 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.octets.toStdString());
        const auto resultat = XMLDocument::lire(c.octets);
        const auto* erreur = std::get_if<ErreurXML>(&resultat);
        // The pointer is read just below, so this must be an ASSERT; it ends the whole test, not
        // only this case.
        ASSERT_NE(erreur, nullptr);
        EXPECT_EQ(erreur->ligne, c.ligne);
        EXPECT_FALSE(erreur->raison.isEmpty());
        EXPECT_TRUE(erreur->description().startsWith(u"XML error at line "_s)) << erreur->description().toStdString();
    }
}

TEST(AnXMLDocument, neverLoadsADocumentTypeOrAnExternalEntity)
{
    QTemporaryDir dossier;
    const QString secret = dossier.filePath(u"secret.txt"_s);
    const QString dtd = dossier.filePath(u"externe.dtd"_s);
    {
        // The inner scope destroys the QFile, which closes it and puts its content on disk before
        // the parser runs.
        QFile fichier(secret);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("SECRET-CONTENT");
    }
    {
        QFile fichier(dtd);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("<!ENTITY f SYSTEM \"file://" + secret.toUtf8() + "\">");
    }
    // Three routes lead to outside files: the DTD named by the DOCTYPE, which alone defines f; the
    // general entity e; and the parameter entity p, referenced inside the internal subset itself.
    const QByteArray octets = "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"file://" + dtd.toUtf8()
        + "\" [\n<!ENTITY e SYSTEM \"file://" + secret.toUtf8() + "\">\n<!ENTITY % p SYSTEM \"file://" + secret.toUtf8()
        + "\"> %p;\n]>\n<a><b>&e;</b><c>&f;</c></a>";
    const XMLDocument document = lu(octets);
    // A reference that is not expanded reads back as its own source text, so the document still
    // parses and nothing is silently dropped.
    EXPECT_EQ(seul(*document.racine(), u"//b"_s).valeurTexte(), u"&e;"_s);
    EXPECT_EQ(seul(*document.racine(), u"//c"_s).valeurTexte(), u"&f;"_s);
    EXPECT_FALSE(document.octets().contains("SECRET-CONTENT"));
    EXPECT_FALSE(document.octets(XMLDocument::Sortie::telle).contains("SECRET-CONTENT"));
}

TEST(AnXMLDocument, buildsAndEditsElementsThatReadBackTheSame)
{
    XMLDocument document = XMLDocument::avecRacine(u"x:meta"_s);
    XMLElement racine = *document.racine();
    racine.definirAttribut(u"x:tk"_s, u"1"_s);
    // The prefix is already used by the root's name and by an attribute at this point. Declaring
    // it later is allowed, as long as it is done before the document is written and parsed again.
    racine.declarerEspace(u"x"_s, u"urn:x"_s);
    racine.definirAttribut(u"x:tk"_s, u"2"_s); // replaces, never a second attribute
    // Holds markup characters, both kinds of quote, a line end, a tab and non-ASCII letters, so
    // each escape is tried in text and in an attribute.
    const QString difficile = u"a & b < c > d \"e\" 'f' \n\tg é 漢"_s;
    XMLElement enfant = racine.ajouterElement(u"x:texte"_s, difficile);
    enfant.definirAttribut(u"x:valeur"_s, difficile);
    XMLElement aRenommer = racine.ajouterElement(u"x:vieux"_s, u"garde"_s);
    aRenommer.renommer(u"x:neuf"_s);
    XMLElement aRetirer = racine.ajouterElement(u"x:parti"_s);
    aRetirer.definirAttribut(u"x:a"_s, u"1"_s);
    racine.retirer(aRetirer);
    XMLElement remplace = racine.ajouterElement(u"x:remplace"_s, u"avant"_s);
    remplace.ajouterElement(u"x:dedans"_s);
    // Setting the text replaces all content, the child element x:dedans included; hence the single
    // child expected after reading back.
    remplace.definirTexte(u"après"_s);
    XMLElement sansAttribut = racine.ajouterElement(u"x:vide"_s);
    sansAttribut.definirAttribut(u"x:a"_s, u"1"_s);
    sansAttribut.retirerAttribut(u"x:a");

    // Both forms must read back alike, so indenting may not add white space to an element that
    // holds text.
    for (const XMLDocument::Sortie sortie : {XMLDocument::Sortie::telle, XMLDocument::Sortie::indentee}) {
        const QByteArray octets = document.octets(sortie);
        SCOPED_TRACE(octets.toStdString());
        EXPECT_TRUE(octets.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
        const XMLDocument relu = lu(octets);
        const XMLElement r = *relu.racine();
        EXPECT_EQ(r.espacesDeclares(), (QList<std::pair<QString, QString>>{{u"x"_s, u"urn:x"_s}}));
        EXPECT_EQ(r.attributs(), QList<XMLElement::Attribut>({{u"x:tk"_s, u"2"_s}}));
        QStringList noms;
        for (const XMLElement& e : r.elementsEnfants())
            noms.append(e.nom());
        // Elements stay in the order they were added: the renamed one keeps its place and the
        // removed x:parti is gone.
        EXPECT_EQ(noms, QStringList({u"x:texte"_s, u"x:neuf"_s, u"x:remplace"_s, u"x:vide"_s}));
        EXPECT_EQ(seul(r, u"x:texte"_s).valeurTexte(), difficile);
        // Line ends and tabs in attribute values survive as character references.
        EXPECT_EQ(seul(r, u"x:texte"_s).attribut(u"x:valeur"), difficile);
        EXPECT_EQ(seul(r, u"x:neuf"_s).valeurTexte(), u"garde"_s);
        EXPECT_EQ(seul(r, u"x:remplace"_s).enfants().size(), 1);
        EXPECT_EQ(seul(r, u"x:remplace"_s).valeurTexte(), u"après"_s);
        EXPECT_TRUE(seul(r, u"x:vide"_s).attributs().isEmpty());
    }
}

TEST(AnXMLDocument, dropsCharactersXMLDoesNotAllowSoThatWhatItWritesParses)
{
    XMLDocument document = XMLDocument::avecRacine(u"a"_s);
    // U+0007, U+0000 and U+FFFF are outside the characters XML 1.0 allows. They are dropped
    // without a substitute, while the spaces beside them stay.
    const QString avecControles = u"cloche\u0007 nul"_s + QChar(0) + u" fin\uFFFF"_s;
    document.racine()->ajouterElement(u"b"_s, avecControles).definirAttribut(u"c"_s, avecControles);
    const XMLDocument relu = lu(document.octets());
    const XMLElement b = seul(*relu.racine(), u"b"_s);
    EXPECT_EQ(b.valeurTexte(), u"cloche nul fin"_s);
    EXPECT_EQ(b.attribut(u"c"), u"cloche nul fin"_s);
}

TEST(AnXMLDocument, indentsAgainButKeepsEveryTextCommentAndInstruction)
{
    // The spaces after b and the blank lines before d are layout and get replaced, but the lone
    // space in c is its whole content and stays. Each level indents by two spaces, so e, two
    // levels down, gets four.
    const XMLDocument document = lu("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                                    "<a><!-- note --><b>  valeur  </b>   <c> </c>\n\n\n<d><e/></d></a>\n"
                                    "<?xpacket end='w'?>");
    EXPECT_EQ(QString::fromUtf8(document.octets()),
        u"<?xml version=\"1.0\"?>\n"
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<a>\n"
        "  <!-- note -->\n"
        "  <b>  valeur  </b>\n"
        "  <c> </c>\n"
        "  <d>\n"
        "    <e />\n"
        "  </d>\n"
        "</a>\n"
        "<?xpacket end='w'?>\n"_s);
}

TEST(AnXMLDocument, readsUTF16AndWritesUTF8WithADeclarationThatSaysSo)
{
    const QString texte = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>été 漢字</a>"_s;
    QByteArray octets("\xFF\xFE", 2);
    // Two bytes per code unit, copied in the machine's own order; this agrees with the FF FE mark
    // on a little-endian machine.
    octets += QByteArray(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2);
    const XMLDocument document = lu(octets);
    EXPECT_EQ(document.racine()->valeurTexte(), u"été 漢字"_s);
    // Even the unindented form is not a copy of the input: the encoding is rewritten to UTF-8 to
    // match the bytes.
    EXPECT_EQ(document.octets(XMLDocument::Sortie::telle),
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>été 漢字</a>"_s.toUtf8());
}

} // namespace
