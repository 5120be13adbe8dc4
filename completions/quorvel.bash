# bash completion for quorvel: the options of the screen and of --batch, the printing system's
# queues and paths for --printer, files for --batch. Installed as
# share/bash-completion/completions/quorvel, where bash-completion loads it at the first Tab after
# "quorvel"; it needs nothing of bash-completion itself.

_quorvel() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev="" option="" prefix="" i batch=false ended=false
  [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --) ended=true; break ;;
      --batch) batch=true ;;
    esac
  done

  # The option whose value is being typed. bash splits "--printer=of" into "--printer", "=" and
  # "of" when COMP_WORDBREAKS holds "=", as it does by default; otherwise the value follows the
  # "=" in the same word, and the reply must repeat what stands before it.
  if ! $ended; then
    if [ "$cur" = "=" ]; then
      option=$prev cur=""
    elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -gt 1 ]; then
      option=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
      option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=}
    else
      case $prev in
        -P | --printer | -p | --places | -j | --jobs | --separator | --output-separator | --columns)
          option=$prev
          ;;
      esac
    fi
  fi

  case $option in
    -P | --printer)
      # A path starts with / or . (a bare name is a queue, as the program reads it).
      if [[ $cur == [/.~]* ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      else
        mapfile -t COMPREPLY < <(compgen -W "$(lpstat -e 2>/dev/null)" -- "$cur")
      fi
      ;;
    -p | --places) mapfile -t COMPREPLY < <(compgen -W "0 1 2 3 4 5 6 7 8 9" -- "$cur") ;;
    --separator | --output-separator) mapfile -t COMPREPLY < <(compgen -W "tab , \\;" -- "$cur") ;;
    -j | --jobs | --columns) ;;
    *)
      if ! $ended && [[ $cur == -* ]]; then
        local options
        if $batch; then
          options="--places= -p --xy --separator= --output-separator= --decimal-comma
                   --decimal-point --columns= --skip-errors --curve --jobs= -j --help --"
        else
          options="--printer= -P --batch"
          [ "$COMP_CWORD" -eq 1 ] && options+=" --help --version"
        fi
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
      elif $batch; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      fi
      return 0
      ;;
  esac
  if [ -n "$prefix" ]; then
    COMPREPLY=("${COMPREPLY[@]/#/$prefix}")
  fi
  return 0
}
complete -F _quorvel quorvel
