/*
 * Maps records to JSON and XML and back from one list of member pointers, resolved at compile
 * time. The read and write templates pick a branch by type and recurse: a record visits its
 * fields, a list its elements, until a scalar is converted. Conversion helpers in detail throw
 * DataError for unusable text or numbers, and the error passes up through all the levels to the
 * caller.
 */
#pragma once
// Field lists for data records, and the JSON and XML mapping built on them. A record declares
//   static constexpr auto fields = std::tuple{data::Field{"a", &Rec::a}, ...};
// Members may be bool, numbers, std::string, std::vector of those, or further records.
// Reading matches members by name: absent members keep their value, unknown members are ignored,
// a member of the wrong kind throws data::DataError (callers turn that into a failed read).

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace data {

// Pairs a member with its name, which serves as both the JSON key and the XML element name;
// renaming it makes stored data under the old name read as absent.
template <class C, class M>
struct Field {
  const char* name;
  M C::*member;
};
// Lets a field list write Field{"a", &Rec::a} without spelling out the types.
template <class C, class M>
Field(const char*, M C::*) -> Field<C, M>;

struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Having a static member called fields is all that makes a type a record.
template <class T>
concept Record = requires {
  T::fields;
};

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_same_v<T, std::string>;

namespace detail {

// The whole text must be the number: "12abc", "30 " and an empty text all throw, as does a value
// too large for N.
template <class N>
N ParseNumber(const std::string& text, const char* what) {
  N value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty())
    throw DataError(std::string("not a number for ") + what + ": \"" + text + "\"");
  return value;
}

// Checks the range before the cast, because casting an out-of-range floating value to an integer
// is undefined. For an 8-bit unsigned N, 300 throws, while 2.9 is cut to 2.
template <class N>
N CheckedInteger(long double v, const char* what) {
  if (v < static_cast<long double>(std::numeric_limits<N>::min()) ||
      v > static_cast<long double>(std::numeric_limits<N>::max()))
    throw DataError(std::string("number out of range for ") + what);
  return static_cast<N>(v);
}

bool ParseBool(const std::string& text, const char* what);
std::string NumberText(double v);
/// Why XML 1.0 cannot hold `text` (not UTF-8, or a control character such as NUL), or empty.
std::string XmlUnholdable(std::string_view text);

}  // namespace detail

// --- JSON -------------------------------------------------------------------------------------

template <class T>
void ReadJson(const nlohmann::json& j, T& out, const char* what = "value");
template <class T>
nlohmann::json WriteJson(const T& v);

// Converts leniently between JSON kinds where a sensible value exists, and throws for lists and
// objects. The bool branch comes first because bool is also an integral type and would otherwise
// be read as a number.
template <class T>
void ReadJsonScalar(const nlohmann::json& j, T& out, const char* what) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean())
      out = j.get<bool>();
    else if (j.is_number())
      out = j.get<double>() != 0;
    else if (j.is_string())
      out = detail::ParseBool(j.get<std::string>(), what);
    else
      throw DataError(std::string("expected a boolean for ") + what);
  } else if constexpr (std::is_integral_v<T>) {
    // Servers often send numbers as text; take "30" as 30.
    if (j.is_number_integer() && j.is_number_unsigned())
      out = detail::CheckedInteger<T>(static_cast<long double>(j.get<std::uint64_t>()), what);
    else if (j.is_number_integer())
      out = detail::CheckedInteger<T>(static_cast<long double>(j.get<std::int64_t>()), what);
    else if (j.is_number_float())
      out = detail::CheckedInteger<T>(j.get<double>(), what);
    else if (j.is_boolean())
      out = j.get<bool>() ? 1 : 0;
    else if (j.is_string())
      out = detail::ParseNumber<T>(j.get<std::string>(), what);
    else
      throw DataError(std::string("expected a number for ") + what);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number())
      out = j.get<T>();
    else if (j.is_string())
      out = detail::ParseNumber<T>(j.get<std::string>(), what);
    else
      throw DataError(std::string("expected a number for ") + what);
  } else {
    // A number or boolean sent for a text member is kept as its JSON spelling, so 30 becomes "30".
    if (j.is_string())
      out = j.get<std::string>();
    else if (j.is_number() || j.is_boolean())
      out = j.dump();
    else
      throw DataError(std::string("expected a text for ") + what);
  }
}

template <class T>
void ReadJson(const nlohmann::json& j, T& out, const char* what) {
  if (j.is_null()) return;  // null keeps the default, like an absent member
  if constexpr (Scalar<T>) {
    ReadJsonScalar(j, out, what);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) throw DataError(std::string("expected a list for ") + what);
    // Filled on the side and moved in at the end, so an element that throws leaves the old list
    // untouched. A null element still adds an item, with its default value.
    T list;
    list.reserve(j.size());
    for (const auto& e : j) {
      typename T::value_type item{};
      ReadJson(e, item, what);
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else if constexpr (Record<T>) {
    if (!j.is_object()) throw DataError(std::string("expected an object for ") + what);
    // Visits the fields in declared order. Fields read before one that throws keep their new
    // values, so a failed read can leave a record partly changed.
    std::apply(
        [&](const auto&... f) {
          ((j.contains(f.name) ? ReadJson(j.at(f.name), out.*(f.member), f.name) : void()), ...);
        },
        T::fields);
  } else {
    j.get_to(out);  // a type with its own nlohmann mapping
  }
}

template <class T>
nlohmann::json WriteJson(const T& v) {
  if constexpr (Scalar<T>) {
    return nlohmann::json(v);
  } else if constexpr (IsVector<T>::value) {
    auto arr = nlohmann::json::array();
    for (const auto& e : v) arr.push_back(WriteJson(e));
    return arr;
  } else if constexpr (Record<T>) {
    auto obj = nlohmann::json::object();
    std::apply([&](const auto&... f) { ((obj[f.name] = WriteJson(v.*(f.member))), ...); },
               T::fields);
    return obj;
  } else {
    return nlohmann::json(v);
  }
}

// --- XML --------------------------------------------------------------------------------------

/// Element name of a record: its `xmlName` when it declares one, else "Data".
template <class T>
const char* XmlName() {
  // WriteXml asks for this name only for list elements; a record's member is named by its field.
  // As elsewhere, bool is tested before the integers because it is one of them.
  if constexpr (requires { T::xmlName; })
    return T::xmlName;
  else if constexpr (std::is_same_v<T, std::string>)
    return "string";
  else if constexpr (std::is_same_v<T, bool>)
    return "boolean";
  else if constexpr (std::is_integral_v<T>)
    return "int";
  else if constexpr (std::is_floating_point_v<T>)
    return "float";
  else
    return "Data";
}

// Writes into a node that the caller has already created and named. A list member "ids" holding 1
// and 2 becomes an element ids with two child elements named int.
template <class T>
void WriteXml(pugi::xml_node node, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    node.text().set(v ? "true" : "false");
  } else if constexpr (std::is_integral_v<T>) {
    node.text().set(std::to_string(v).c_str());
  } else if constexpr (std::is_floating_point_v<T>) {
    node.text().set(detail::NumberText(static_cast<double>(v)).c_str());
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Checked before writing, since c_str would cut the text at a NUL and other control characters
    // would make the document unreadable. The throw leaves the nodes appended so far in place.
    if (std::string why = detail::XmlUnholdable(v); !why.empty()) throw DataError(why);
    node.text().set(v.c_str());
  } else if constexpr (IsVector<T>::value) {
    for (const auto& e : v) WriteXml(node.append_child(XmlName<typename T::value_type>()), e);
  } else {
    static_assert(Record<T>, "XML needs a record with a field list");
    std::apply([&](const auto&... f) { (WriteXml(node.append_child(f.name), v.*(f.member)), ...); },
               T::fields);
  }
}

// Numbers and booleans must have text: unlike a JSON null, an empty element throws for them. An
// empty element clears a string or list.
template <class T>
void ReadXml(pugi::xml_node node, T& out, const char* what = "value") {
  if constexpr (std::is_same_v<T, bool>) {
    out = detail::ParseBool(node.text().get(), what);
  } else if constexpr (std::is_arithmetic_v<T>) {
    out = detail::ParseNumber<T>(node.text().get(), what);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = node.text().get();
  } else if constexpr (IsVector<T>::value) {
    T list;
    for (pugi::xml_node e : node.children()) {
      // Skips comments and loose text between elements. Element names are not compared, so every
      // child element counts as an item.
      if (e.type() != pugi::node_element) continue;
      typename T::value_type item{};
      ReadXml(e, item, what);
      list.push_back(std::move(item));
    }
    out = std::move(list);
  } else {
    static_assert(Record<T>, "XML needs a record with a field list");
    // A missing child leaves the member as it was; if a name occurs twice, the first child is
    // used.
    std::apply(
        [&](const auto&... f) {
          ((node.child(f.name) ? ReadXml(node.child(f.name), out.*(f.member), f.name) : void()),
           ...);
        },
        T::fields);
  }
}

}  // namespace data
