#pragma once

#include <span>

// The words a made-up Gauteng plumbing firm is built from.
namespace kestrin::bench::words {

using List = std::span<const char* const>;

extern const List firstNamesMale;
extern const List firstNamesFemale;
extern const List surnames;
extern const List streetNames;
extern const List streetKinds;
extern const List complexNames;
extern const List companyWords;
extern const List companyKinds;
extern const List emailDomains;
extern const List cellPrefixes;

struct Suburb {
    const char* suburb;
    const char* city;
    const char* postalCode;
    const char* dialCode; // landline area code of the city
};
extern const std::span<const Suburb> suburbs;
extern const List cities;

extern const List paymentTypes;
extern const List advertTypes;
extern const List employeeTypes;

// Material categories a job of this type draws its material lines from, as letters:
// g geyser, v valve, p pipe, t tap, w toilet, d drain, s sundries.
struct JobType {
    const char* name;
    const char* categories;
    int weight;    // how common, relative to the others
    bool onGeyser; // fills the geyser columns of the job
};
extern const std::span<const JobType> jobTypes;

enum class ItemKind { Material, Labour, Callout };
struct Item {
    const char* code;
    const char* description;
    ItemKind kind;
    char category; // as in JobType::categories; 0 for labour and call-outs
    int costRand;  // whole rand, excluding tax
    int sellRand;
    int buyMin, buyMax; // quantity bought in one purchase line
};
extern const std::span<const Item> items;

struct Insurer {
    const char* company;
    const char* domain;
};
extern const std::span<const Insurer> insurers;

struct Supplier {
    const char* company;
    const char* suburb;
    const char* city;
    const char* postalCode;
};
extern const std::span<const Supplier> suppliers;

extern const List geyserLocations;
extern const List geyserMakes;
extern const List valveMakes;
extern const List geyserCapacities;
extern const List jobNotes;
extern const List clientNotes;
extern const List adjustmentReasons;

} // namespace kestrin::bench::words
