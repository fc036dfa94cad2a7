// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XML/XMLNode.h"

#include "platform/XML/NoeudPugi.h"
#include "platform/XML/XMLElement.h"

namespace {
// Answers questions about a pugixml tree through handles that hold one raw node pointer and own
// nothing. A query wraps that pointer in a pugi::xml_node again, asks pugixml, and copies the
// answer into Qt values or new handles. The name queries build on one another: prefix and local
// name are cut from the qualified name, and the namespace lookup hands that prefix to the element
// view of the same node.
pugi::xml_node pugiDe(pugi::xml_node_struct* noeud)
{
    return pugi::xml_node(noeud);
}

XMLNode::Genre genreDe(pugi::xml_node_type type)
{
    switch (type) {
    case pugi::node_null: return XMLNode::Genre::nul;
    case pugi::node_document: return XMLNode::Genre::document;
    case pugi::node_element: return XMLNode::Genre::element;
    case pugi::node_pcdata: return XMLNode::Genre::texte;
    case pugi::node_cdata: return XMLNode::Genre::cdata;
    case pugi::node_comment: return XMLNode::Genre::commentaire;
    case pugi::node_pi: return XMLNode::Genre::instruction;
    case pugi::node_declaration: return XMLNode::Genre::declaration;
    case pugi::node_doctype: return XMLNode::Genre::doctype;
    }
    return XMLNode::Genre::nul;
}

// The texts below a node, depth first, without recursion (nesting depth is the file's to choose).
QString textesDessous(const pugi::xml_node& racine)
{
    // Bytes are gathered as UTF-8 and decoded once after the walk.
    QByteArray octets;
    pugi::xml_node noeud = racine.first_child();
    while (noeud && noeud != racine) {
        if (noeud.type() == pugi::node_pcdata || noeud.type() == pugi::node_cdata)
            octets += noeud.value();
        if (noeud.first_child()) {
            noeud = noeud.first_child();
            continue;
        }
        // In <a>x<b>y</b>z</a>, "y" has no next sibling, so the walk climbs to b and goes on to
        // "z", giving "xyz". Stopping at racine keeps it from running on into racine's own
        // siblings.
        while (noeud != racine && !noeud.next_sibling())
            noeud = noeud.parent();
        if (noeud != racine)
            noeud = noeud.next_sibling();
    }
    return QString::fromUtf8(octets);
}
} // namespace

XMLNode::Genre XMLNode::genre() const
{
    return genreDe(pugiDe(noeud_).type());
}

std::optional<XMLElement> XMLNode::commeElement() const
{
    if (genre() != Genre::element)
        return std::nullopt;
    return XMLElement(noeud_);
}

QString XMLNode::nom() const
{
    const pugi::xml_node noeud = pugiDe(noeud_);
    // pugixml also names the <?xml ...?> declaration, so the type is tested first to keep that
    // name out.
    if (noeud.type() != pugi::node_element && noeud.type() != pugi::node_pi)
        return {};
    return NoeudPugi::texte(noeud.name());
}

QString XMLNode::nomLocal() const
{
    return NoeudPugi::apresLePrefixe(nom()).toString();
}

QString XMLNode::prefixe() const
{
    const QString qualifie = nom();
    const qsizetype deuxPoints = qualifie.indexOf(u':');
    // For "rdf:li" the colon is at 3, and the first 3 characters give "rdf".
    return deuxPoints < 0 ? QString() : qualifie.first(deuxPoints);
}

QString XMLNode::uri() const
{
    const std::optional<XMLElement> element = commeElement();
    if (!element)
        return {};
    // An undeclared prefix ends as the same empty string as a node that is not an element.
    return element->espacePourPrefixe(prefixe()).value_or(QString());
}

QString XMLNode::valeurTexte() const
{
    const pugi::xml_node noeud = pugiDe(noeud_);
    switch (noeud.type()) {
    case pugi::node_element:
    case pugi::node_document: return textesDessous(noeud);
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return NoeudPugi::texte(noeud.value());
    default: return {};
    }
}

XMLNode XMLNode::parent() const
{
    return XMLNode(pugiDe(noeud_).parent().internal_object());
}

QList<XMLNode> XMLNode::enfants() const
{
    QList<XMLNode> liste;
    for (const pugi::xml_node& enfant : pugiDe(noeud_).children())
        liste.append(XMLNode(enfant.internal_object()));
    return liste;
}

QList<XMLElement> XMLNode::elementsEnfants() const
{
    QList<XMLElement> liste;
    for (const pugi::xml_node& enfant : pugiDe(noeud_).children()) {
        if (enfant.type() == pugi::node_element)
            liste.append(XMLElement(enfant.internal_object()));
    }
    return liste;
}

std::optional<QList<XMLNode>> XMLNode::noeudsPourXPath(const QString& requete) const
{
    const pugi::xml_node noeud = pugiDe(noeud_);
    // A null handle answers like a failed query; an empty list means that the query ran and
    // selected no node.
    if (!noeud)
        return std::nullopt;
    pugi::xpath_node_set trouves;
    try {
        const pugi::xpath_query compilee(requete.toUtf8().constData());
        trouves = compilee.evaluate_node_set(noeud);
    } catch (const pugi::xpath_exception&) {
        return std::nullopt; // a syntax error, or a query that gives no node set
    }
    // pugixml does not promise document order for an evaluated set, so it is sorted before the
    // handles are made.
    trouves.sort();
    QList<XMLNode> liste;
    for (const pugi::xpath_node& trouve : trouves) {
        // An attribute match has a null node() and is skipped: "//@id" gives an empty list.
        if (trouve.node())
            liste.append(XMLNode(trouve.node().internal_object()));
    }
    return liste;
}
