// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace pugi {
struct xml_node_struct;
}
class XMLElement;

// One node of an XMLDocument, as a light handle that is copied freely. A handle stays valid while
// its document lives and the node stays in it; a default-made handle is null and answers empty
// values. Names are the qualified names as written ("rdf:li"); the namespace of a prefix is the
// one its declarations in scope give.
//
// A document and its nodes belong to one thread at a time; different documents may be used on
// different threads at once.
class XMLNode {
public:
    enum class Genre : std::uint8_t {
        nul,
        document,
        element,
        texte,
        cdata,
        commentaire,
        instruction, // a processing instruction
        declaration, // <?xml ...?>
        doctype,
    };

    XMLNode() = default;

    [[nodiscard]] Genre genre() const;
    [[nodiscard]] bool estNul() const { return noeud_ == nullptr; }
    // The same node as an element, when it is one.
    [[nodiscard]] std::optional<XMLElement> commeElement() const;

    // The qualified name of an element, the target of a processing instruction; empty otherwise.
    [[nodiscard]] QString nom() const;
    // The name after its prefix ("li" for "rdf:li"); the whole name when it has no prefix.
    [[nodiscard]] QString nomLocal() const;
    // The prefix of the name ("rdf" for "rdf:li"); empty when it has none.
    [[nodiscard]] QString prefixe() const;
    // The namespace URI of an element's name: the declaration of its prefix in scope (of the
    // default namespace for a name without prefix); empty when none is declared.
    [[nodiscard]] QString uri() const;

    // The text of a text, CDATA or comment node, the value of a processing instruction; for an
    // element or the document, the texts of every text and CDATA node below it, in order.
    [[nodiscard]] QString valeurTexte() const;

    [[nodiscard]] XMLNode parent() const;
    // Every child, in document order.
    [[nodiscard]] QList<XMLNode> enfants() const;
    // The element children, in document order.
    [[nodiscard]] QList<XMLElement> elementsEnfants() const;

    // The nodes an XPath 1.0 query selects from this node, in document order (attributes left
    // out). Prefixed names in the query are matched as written, with no prefix mapping:
    // "//rdf:Description" finds the elements named exactly so. None when the query does not
    // compile.
    [[nodiscard]] std::optional<QList<XMLNode>> noeudsPourXPath(const QString& requete) const;

    friend bool operator==(const XMLNode&, const XMLNode&) = default;

protected:
    explicit XMLNode(pugi::xml_node_struct* noeud) : noeud_(noeud) {}

    pugi::xml_node_struct* noeud_ = nullptr;

    friend class XMLDocument;
    friend class XMLElement;
};
