// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/XML/ErreurXML.h"
#include "platform/XML/XMLElement.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace pugi {
class xml_document;
}

// An XML document held in memory: parsed from bytes or built from a root element, queried and
// edited through its nodes (XMLNode, XMLElement), and written out.
//
// Parsing keeps every text node as it is, white space included, and keeps the declaration,
// comments, processing instructions and the document type declaration. Nothing is ever fetched:
// no DTD, no external entity; only the five predefined entities and character references are
// replaced, any other entity reference stays as plain text.
class XMLDocument {
public:
    enum class Sortie : std::uint8_t {
        telle,    // the nodes exactly as they are
        indentee, // one element a line, indented; white space between elements is laid anew
    };

    // Parses a whole document (UTF-8, or UTF-16/32 with a byte-order mark or declaration).
    [[nodiscard]] static std::variant<XMLDocument, ErreurXML> lire(const QByteArray& octets);
    // Parses as far as the bytes are well formed, for readers that take what they can of a reply:
    // a document broken off keeps the nodes before the fault (possibly none, never an error), the
    // elements whose end it never reached included; estAcheve tells them apart.
    [[nodiscard]] static XMLDocument lireCeQuiSeLit(const QByteArray& octets);
    // A new document with the declaration <?xml version="1.0" encoding="UTF-8"?> and an empty
    // root element of that name.
    [[nodiscard]] static XMLDocument avecRacine(const QString& nom);

    XMLDocument(XMLDocument&&) noexcept;
    XMLDocument& operator=(XMLDocument&&) noexcept;
    ~XMLDocument();

    // None for a document without element (never the case for one made here).
    [[nodiscard]] std::optional<XMLElement> racine() const;
    // The document node itself, parent of the root element, comments and instructions around it.
    [[nodiscard]] XMLNode noeud() const;

    // Whether the parse reached the end tag of this element (or its "/>"): false only for the
    // elements that a document broken off left open, the root among them. A document read in
    // another encoding than UTF-8 that broke off counts every element on its last branch as open.
    [[nodiscard]] bool estAcheve(const XMLElement& element) const;
    // The number of nested element levels: 0 without root, 1 for a lone root; counted without
    // recursion, and no further than `plafond` (the count stops there when it is reached).
    [[nodiscard]] qsizetype profondeur(qsizetype plafond) const;

    // The document as UTF-8 bytes, its declaration (one is written when there is none) saying so.
    // Indented output keeps white-space-only text where it is an element's whole content.
    [[nodiscard]] QByteArray octets(Sortie sortie = Sortie::indentee) const;

private:
    XMLDocument();

    std::unique_ptr<pugi::xml_document> document_;
    // The elements a broken-off parse left open.
    QSet<const void*> inacheves_;
};
