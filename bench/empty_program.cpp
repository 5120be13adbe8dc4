// A program that does nothing and links nothing: what starting any process costs on this machine,
// the floor under the start-up benchmark's absolute figures.
int main() {
  return 0;
}
