// Lets the tests ask for blocks no allocator can give and see the failure
// come back as a result, as it does without the sanitizer, instead of the
// sanitizer ending the run.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
